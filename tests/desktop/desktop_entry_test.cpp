// The menu entry, the file types and the software-centre description name the
// same file types and programs, and the description's newest release is the
// project's version.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kDesktopDir = QStringLiteral(KESTROVA_DESKTOP_DIR);

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return {};
  }
  return file.readAll();
}

std::set<std::string> SplitList(const std::string& value) {
  std::set<std::string> items;
  std::string item;
  for (char c : value) {
    if (c == ';') {
      if (!item.empty()) items.insert(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.insert(item);
  return items;
}

// The keys of the [Desktop Entry] group of the menu entry.
std::map<std::string, std::string> DesktopEntry() {
  std::map<std::string, std::string> keys;
  bool inEntry = false;
  for (const QByteArray& rawLine : ReadAll(kDesktopDir + "/kestrova.desktop").split('\n')) {
    const std::string line = rawLine.toStdString();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const auto equals = line.find('=');
    if (inEntry && equals != std::string::npos)
      keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

// Every value of the given attribute (or, with an empty attribute, the text)
// of the elements with the given name, in document order.
std::vector<std::string> XmlValues(const QString& file, const QString& element,
                                   const QString& attribute = {}) {
  std::vector<std::string> values;
  QXmlStreamReader xml(ReadAll(file));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != element) continue;
    values.push_back(attribute.isEmpty()
                         ? xml.readElementText().toStdString()
                         : xml.attributes().value(attribute).toString().toStdString());
  }
  EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
  return values;
}

const QString kMetainfo = kDesktopDir + "/" KESTROVA_APP_ID ".metainfo.xml";

TEST(DesktopFiles, MenuEntryMimeFileAndMetainfoNameTheSameTypes) {
  const std::vector<std::string> defined = XmlValues(
      kDesktopDir + "/kestrova-mime.xml", QStringLiteral("mime-type"), QStringLiteral("type"));
  const std::set<std::string> types(defined.begin(), defined.end());
  EXPECT_EQ(types.size(), 4u);
  EXPECT_EQ(SplitList(DesktopEntry()["MimeType"]), types);
  const std::vector<std::string> offered = XmlValues(kMetainfo, QStringLiteral("mediatype"));
  EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()), types);
}

// The names are the built programs' own (the CMake targets' file names).
TEST(DesktopFiles, MenuEntryAndMetainfoNameTheBuiltPrograms) {
  const std::string exec = DesktopEntry()["Exec"];
  EXPECT_EQ(exec, std::string(KESTROVA_EDITOR_NAME) + " %f");
  const std::vector<std::string> binaries = XmlValues(kMetainfo, QStringLiteral("binary"));
  EXPECT_EQ(std::set<std::string>(binaries.begin(), binaries.end()),
            (std::set<std::string>{KESTROVA_EDITOR_NAME, KESTROVA_CONVERT_NAME}));
  EXPECT_EQ(XmlValues(kMetainfo, QStringLiteral("launchable")),
            std::vector<std::string>{"kestrova.desktop"});
  EXPECT_EQ(XmlValues(kMetainfo, QStringLiteral("id")), std::vector<std::string>{KESTROVA_APP_ID});
}

// Software centres show the first release as the current version.
TEST(DesktopFiles, NewestReleaseIsTheProjectVersion) {
  const std::vector<std::string> releases =
      XmlValues(kMetainfo, QStringLiteral("release"), QStringLiteral("version"));
  ASSERT_FALSE(releases.empty());
  EXPECT_EQ(releases.front(), KESTROVA_PROJECT_VERSION);
}

}  // namespace
