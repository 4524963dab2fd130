// Helpers for driving the real main window: answering the modal message
// boxes and dialogs it opens, and reading what they said.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kestrova::test {

// What a message box showed.
struct SeenBox {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// A short description of a modal widget for failure messages.
inline QString Describe(QWidget* modal) {
  QString text =
      QString::fromLatin1(modal->metaObject()->className()) + " \"" + modal->windowTitle() + "\"";
  if (auto* box = qobject_cast<QMessageBox*>(modal)) text += ": " + box->text();
  return text;
}

// Closes a modal widget without answering it.
inline void Dismiss(QWidget* modal) {
  if (qobject_cast<QMessageBox*>(modal)) {
    QTest::keyClick(modal, Qt::Key_Escape);
  } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

// Answers the modal message boxes and dialogs in the order they appear. A
// modal widget nobody expected fails the test and is dismissed, and so is one
// a handler left open, so a fault never hangs the test. The file dialogs are
// made once and shown again and again; each showing counts as a new one.
class ModalAnswers {
 public:
  using Handler = std::function<void(QWidget*)>;

  ModalAnswers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  ~ModalAnswers() { ExpectAllAnswered(); }

  void Then(Handler handler) { handlers_.push_back(std::move(handler)); }

  std::shared_ptr<SeenBox> AnswerBox(QMessageBox::StandardButton button) {
    auto seen = std::make_shared<SeenBox>();
    Then([seen, button](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box) {
        ADD_FAILURE() << "expected a message box, got " << Describe(widget).toStdString();
        return;
      }
      Record(*seen, *box);
      if (QAbstractButton* b = box->button(button)) {
        b->click();
      } else {
        ADD_FAILURE() << "the message box has no such button";
      }
    });
    return seen;
  }

  // Answers the next message box with the button of that text (a button of
  // its own, such as "&Overwrite"); Cancel by Escape when text is empty.
  std::shared_ptr<SeenBox> AnswerBoxButton(const QString& text) {
    auto seen = std::make_shared<SeenBox>();
    Then([seen, text](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box) {
        ADD_FAILURE() << "expected a message box, got " << Describe(widget).toStdString();
        return;
      }
      Record(*seen, *box);
      if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
          button->click();
          return;
        }
      }
      ADD_FAILURE() << "the message box has no button " << text.toStdString();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    return seen;
  }

  // Whether every expected dialog has been answered.
  bool AllAnswered() const { return handlers_.empty(); }

  // Runs the handler on the next modal widget if it is a file dialog.
  void Dialog(std::function<void(QFileDialog*)> handler) {
    Then([handler](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog) {
        ADD_FAILURE() << "expected a file dialog, got " << Describe(widget).toStdString();
        return;
      }
      handler(dialog);
    });
  }

  void CancelDialog() {
    Dialog([](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  }

  void ExpectAllAnswered(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    EXPECT_TRUE(handlers_.empty()) << handlers_.size() << " expected dialog(s) never appeared, "
                                   << "checked at " << file << ":" << line;
    handlers_.clear();
  }

 private:
  static void Record(SeenBox& seen, const QMessageBox& box) {
    seen.shown = true;
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    seen.buttons = box.standardButtons();
  }

  void Poll() {
    std::erase_if(seen_, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    const auto has = [modal](const std::vector<QPointer<QWidget>>& list) {
      return std::find(list.begin(), list.end(), modal) != list.end();
    };
    if (has(seen_)) {
      // Answered, or being answered, and still open.
      if (!has(running_) && ++stuck_ > 1000) {
        ADD_FAILURE() << "left open: " << Describe(modal).toStdString();
        Dismiss(modal);
      }
      return;
    }
    seen_.emplace_back(modal);
    stuck_ = 0;
    if (handlers_.empty()) {
      ADD_FAILURE() << "unexpected " << Describe(modal).toStdString();
      Dismiss(modal);
      return;
    }
    Handler handler = std::move(handlers_.front());
    handlers_.pop_front();
    // A handler may open another modal window (the question a file dialog
    // asks before replacing a file); this timer is busy until the handler
    // returns, so another one watches meanwhile.
    QTimer nested;
    nested.setInterval(5);
    QObject::connect(&nested, &QTimer::timeout, [this] { Poll(); });
    nested.start();
    running_.emplace_back(modal);
    handler(modal);
    std::erase_if(running_, [modal](const QPointer<QWidget>& w) { return !w || w == modal; });
    // A dialog that was answered may be shown again before the next poll.
    std::erase_if(seen_, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
  }

  QTimer timer_;
  std::deque<Handler> handlers_;
  std::vector<QPointer<QWidget>> seen_;     // modal windows handled and still open
  std::vector<QPointer<QWidget>> running_;  // those whose handler is still running
  int stuck_ = 0;
};

// Driving Qt's own file dialog as a person does.

template <typename Predicate>
inline bool WaitFor(Predicate predicate) {
  for (int i = 0; i < 400 && !predicate(); ++i) QTest::qWait(5);
  return predicate();
}

inline QComboBox* TypeList(QFileDialog* dialog) {
  return dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

inline QLineEdit* FileNameBox(QFileDialog* dialog) {
  return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Picks a type the way a person does from the keyboard: the focus on the type
// list, then the arrow keys, each of which chooses the next type.
inline void PickType(QFileDialog* dialog, int type) {
  QComboBox* list = TypeList(dialog);
  ASSERT_NE(list, nullptr);
  list->setFocus(Qt::TabFocusReason);
  for (int step = 0; step < 8 && list->currentIndex() < type; ++step) {
    QTest::keyClick(list, Qt::Key_Down);
  }
  for (int step = 0; step < 8 && list->currentIndex() > type; ++step) {
    QTest::keyClick(list, Qt::Key_Up);
  }
  ASSERT_EQ(list->currentIndex(), type);
}

// Types a name into the dialog's name field. The field has the focus, as
// when a person types: only then does the dialog drop the file that was
// picked in its list before.
inline void EnterFileName(QFileDialog* dialog, const QString& name) {
  QLineEdit* box = FileNameBox(dialog);
  ASSERT_NE(box, nullptr);
  if (QApplication::activeWindow() != dialog) dialog->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == dialog; }));
  box->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(box->hasFocus());
  box->setText(name);
}

inline void PressSave(QFileDialog* dialog) {
  QTest::keyClick(FileNameBox(dialog), Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible())
      << "the dialog did not take " << dialog->selectedFiles().value(0).toStdString();
}

// Lets posted events (a deferred message box, a focus change) happen.
inline void Settle() {
  QTest::qWait(30);
}

// What is wrong with the access keys of a menu bar's menus (the character
// after a single '&'): within the bar and within each menu and submenu, an
// item without one, and the items that share one. Empty when each item has
// a key of its own.
inline QStringList AccessKeyFaults(const QMenuBar* bar) {
  QStringList faults;
  std::function<void(const QString&, const QList<QAction*>&)> check =
      [&](const QString& where, const QList<QAction*>& items) {
        std::map<int, QStringList> byKey;
        for (QAction* item : items) {
          if (item->isSeparator() || !item->isVisible()) continue;
          const QKeySequence key = QKeySequence::mnemonic(item->text());
          if (key.isEmpty()) {
            faults << where + QStringLiteral(": no access key in ") + item->text();
          } else {
            byKey[key[0].toCombined()] << item->text();
          }
          if (item->menu())
            check(where + QStringLiteral(" > ") + item->text(), item->menu()->actions());
        }
        for (const auto& [key, texts] : byKey) {
          if (texts.size() > 1)
            faults << where + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
        }
      };
  check(QStringLiteral("menu bar"), bar->actions());
  return faults;
}

}  // namespace kestrova::test
