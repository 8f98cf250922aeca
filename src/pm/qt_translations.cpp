#include "pm/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quildo::pm {

bool InstallJapaneseQtTexts() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return false;
  // The application owns the translator, which must live as long as it.
  auto* translator = new QTranslator(application);
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace quildo::pm
