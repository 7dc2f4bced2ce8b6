// juva-dbtool: creates the system's databases.
//   juva-dbtool create-sqlite FILE [--force]
//   juva-dbtool create-mariadb HOST[:PORT] DATABASE USER [--force]   (password: JUVA_DB_PASSWORD or the default)
//   juva-dbtool demo FOLDER                                (the demo installation: database, folders, JUVA.INI)
// An existing database is dropped and made afresh only with --force.
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

#include "DbToolCommands.h"
#include "core/data/DataMod.h"

int main(int argc, char* argv[])
{
    // Rich-text documents are laid out with fonts, which needs a GUI application
    // (the offscreen platform is enough).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("JUVA_DB_PASSWORD"))
        DatabasePasswords::set(qEnvironmentVariable("JUVA_DB_PASSWORD"), DatabasePasswords::defaultFile());
    QTextStream err(stderr);
    return DbToolCommands::run(app.arguments().mid(1), err);
}
