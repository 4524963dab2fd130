#include "kestrova/tile_list_atspi_selection.h"

#include <QtGlobal>

#if KESTROVA_ATSPI_SELECTION

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include "kestrova/tile_list_view.h"

namespace kestrova {

namespace {

// Names of Qt's AT-SPI bridge: its connection to the accessibility bus and
// the path under which it answers for every accessible object.
constexpr char kConnection[] = "a11y";                             // no-tr: D-Bus name
constexpr char kObjectPrefix[] = "/org/a11y/atspi/accessible/";    // no-tr: D-Bus path
constexpr char kObjects[] = "/org/a11y/atspi/accessible";          // no-tr: D-Bus path
constexpr char kAccessible[] = "org.a11y.atspi.Accessible";        // no-tr: D-Bus name
constexpr char kAction[] = "org.a11y.atspi.Action";                // no-tr: D-Bus name
constexpr char kComponent[] = "org.a11y.atspi.Component";          // no-tr: D-Bus name
constexpr char kSelection[] = "org.a11y.atspi.Selection";          // no-tr: D-Bus name
constexpr char kTable[] = "org.a11y.atspi.Table";                  // no-tr: D-Bus name
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";  // no-tr: D-Bus name
constexpr char kSelectedCount[] = "NSelectedChildren";             // no-tr: D-Bus name
constexpr char kNullPath[] = "/org/a11y/atspi/null";               // no-tr: D-Bus path

// The methods answered.
constexpr char kGetInterfaces[] = "GetInterfaces";                  // no-tr: D-Bus name
constexpr char kGet[] = "Get";                                      // no-tr: D-Bus name
constexpr char kGetAll[] = "GetAll";                                // no-tr: D-Bus name
constexpr char kGetSelectedChild[] = "GetSelectedChild";            // no-tr: D-Bus name
constexpr char kSelectChild[] = "SelectChild";                      // no-tr: D-Bus name
constexpr char kDeselectChild[] = "DeselectChild";                  // no-tr: D-Bus name
constexpr char kDeselectSelectedChild[] = "DeselectSelectedChild";  // no-tr: D-Bus name
constexpr char kIsChildSelected[] = "IsChildSelected";              // no-tr: D-Bus name
constexpr char kSelectAll[] = "SelectAll";                          // no-tr: D-Bus name
constexpr char kClearSelection[] = "ClearSelection";                // no-tr: D-Bus name

// An AT-SPI object reference: the bus name of its program and its path.
struct ObjectReference {
  QString service;
  QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference) {
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference) {
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

// The tile list whose accessible object has that path, or null.
QAccessibleInterface* TileListAt(const QString& path) {
  if (!path.startsWith(QLatin1String(kObjectPrefix))) return nullptr;
  bool number = false;
  const QAccessible::Id id = path.mid(int(sizeof kObjectPrefix) - 1).toUInt(&number);
  if (!number) return nullptr;
  QAccessibleInterface* list = QAccessible::accessibleInterface(id);
  if (!list || !list->isValid() || !qobject_cast<TileListView*>(list->object())) return nullptr;
  return list->tableInterface() ? list : nullptr;
}

// Stands in front of Qt's bridge on the accessibility bus: answers AT-SPI's
// Selection interface for the tile list from the list's table interface,
// which Qt's own bridge before 6.5 does not offer, and hands every other
// message to the bridge.
class SelectionFront final : public QDBusVirtualObject {
 public:
  explicit SelectionFront(QDBusVirtualObject* bridge) : bridge_(bridge) {}

  QDBusVirtualObject* Bridge() const { return bridge_.data(); }

  QString introspect(const QString& path) const override {
    return bridge_ ? bridge_->introspect(path) : QString();
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (QAccessibleInterface* list = TileListAt(message.path())) {
      if (Answer(*list, message, connection)) return true;
    }
    return bridge_ && bridge_->handleMessage(message, connection);
  }

 private:
  static bool Answer(QAccessibleInterface& list, const QDBusMessage& message,
                     const QDBusConnection& connection) {
    QAccessibleTableInterface& table = *list.tableInterface();
    const QString interface = message.interface();
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    const auto reply = [&](const QVariant& value) {
      return connection.send(message.createReply(value));
    };
    const auto intArgument = [&](int k) {
      return arguments.size() > k ? arguments.at(k).toInt() : -1;
    };

    if (interface == QLatin1String(kAccessible) && member == QLatin1String(kGetInterfaces)) {
      // As the bridge lists them for a list, with the selection added.
      QStringList interfaces{QLatin1String(kAccessible), QLatin1String(kComponent)};
      if (list.actionInterface() || list.valueInterface()) {
        interfaces << QLatin1String(kAction);
      }
      interfaces << QLatin1String(kSelection) << QLatin1String(kTable);
      return reply(interfaces);
    }
    if (interface == QLatin1String(kProperties) && !arguments.isEmpty() &&
        arguments.at(0).toString() == QLatin1String(kSelection)) {
      const int count = table.selectedCellCount();
      if (member == QLatin1String(kGet) && arguments.size() == 2 &&
          arguments.at(1).toString() == QLatin1String(kSelectedCount)) {
        return reply(QVariant::fromValue(QDBusVariant(count)));
      }
      if (member == QLatin1String(kGetAll)) {
        return reply(QVariantMap{{QLatin1String(kSelectedCount), count}});
      }
      return false;
    }
    if (interface != QLatin1String(kSelection)) return false;

    const QList<int> selected = table.selectedRows();
    const int k = intArgument(0);
    if (member == QLatin1String(kGetSelectedChild)) {
      ObjectReference reference{connection.baseService(), QDBusObjectPath(kNullPath)};
      if (k >= 0 && k < selected.size()) {
        if (QAccessibleInterface* child = table.cellAt(selected.at(k), 0)) {
          reference.path = QDBusObjectPath(QLatin1String(kObjectPrefix) +
                                           QString::number(QAccessible::uniqueId(child)));
        }
      }
      return reply(QVariant::fromValue(reference));
    }
    if (member == QLatin1String(kSelectChild)) {
      return reply(k >= 0 && table.selectRow(k));
    }
    if (member == QLatin1String(kDeselectChild)) {
      return reply(k >= 0 && table.unselectRow(k));
    }
    if (member == QLatin1String(kDeselectSelectedChild)) {
      return reply(k >= 0 && k < selected.size() && table.unselectRow(selected.at(k)));
    }
    if (member == QLatin1String(kIsChildSelected)) {
      return reply(k >= 0 && table.isRowSelected(k));
    }
    if (member == QLatin1String(kSelectAll) || member == QLatin1String(kClearSelection)) {
      // One tile is always the selected one.
      return reply(false);
    }
    return false;
  }

  QPointer<QDBusVirtualObject> bridge_;
};

// Puts the front before the bridge once the bridge is on the bus. True when
// it is there.
bool PutFront() {
  static QPointer<SelectionFront> front;
  QDBusConnection connection{QString::fromLatin1(kConnection)};
  if (!connection.isConnected()) return false;
  QObject* registered = connection.objectRegisteredAt(QLatin1String(kObjects));
  if (registered && registered == front.data()) return true;
  auto* bridge = qobject_cast<QDBusVirtualObject*>(registered);
  if (!bridge) return false;
  static const QMetaType registeredType = qDBusRegisterMetaType<ObjectReference>();
  (void)registeredType;
  connection.unregisterObject(QLatin1String(kObjects), QDBusConnection::UnregisterTree);
  delete front.data();
  front = new SelectionFront(bridge);
  front->setParent(bridge);
  if (!connection.registerVirtualObject(QLatin1String(kObjects), front.data(),
                                        QDBusConnection::SubPath)) {
    // Give the bridge its place back.
    delete front.data();
    connection.registerVirtualObject(QLatin1String(kObjects), bridge, QDBusConnection::SubPath);
    return false;
  }
  return true;
}

// The bridge goes on the bus when accessibility is turned on, right after
// tools are told; it is looked for again once that is done.
class Observer final : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) QTimer::singleShot(0, [] { PutFront(); });
  }
};

}  // namespace

void InstallTileListAtSpiSelection() {
  static Observer* const observer = [] {
    auto* made = new Observer;
    QAccessible::installActivationObserver(made);
    return made;
  }();
  (void)observer;
  if (QAccessible::isActive()) QTimer::singleShot(0, [] { PutFront(); });
}

}  // namespace kestrova

#else

namespace kestrova {

void InstallTileListAtSpiSelection() {}

}  // namespace kestrova

#endif
