#include "kestrova/messages.h"

#include <QCoreApplication>
#include <QDir>

#include "kestrova/error_texts.h"

namespace kestrova {

QString Quoted(const QString& path) {
  //: A file's path inside a message, in the language's own quotation marks
  return QCoreApplication::translate("kestrova::TMainForm", "\"%1\"")
      .arg(QDir::toNativeSeparators(path));
}

QString Described(const std::exception& error) {
  QString text = ErrorText(error.what());
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

}  // namespace kestrova
