// juva-dbtool: creates the system's databases.
//   juva-dbtool create-sqlite FILE
//   juva-dbtool create-mariadb HOST[:PORT] DATABASE USER   (password: JUVA_DB_PASSWORD or the default)
//   juva-dbtool demo FOLDER                                (the demo installation: database, folders, JUVA.INI)
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

#include "DemoDatabase.h"
#include "SchemaLoader.h"
#include "core/data/DataMod.h"

namespace {
int usage()
{
    QTextStream(stderr) << "usage: juva-dbtool create-sqlite FILE\n"
                           "       juva-dbtool create-mariadb HOST[:PORT] DATABASE USER\n"
                           "       juva-dbtool demo FOLDER\n";
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    // Rich-text documents are laid out with fonts, which needs a GUI application
    // (the offscreen platform is enough).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    if (qEnvironmentVariableIsSet("JUVA_DB_PASSWORD"))
        DatabasePasswords::set(qEnvironmentVariable("JUVA_DB_PASSWORD"), DatabasePasswords::defaultFile());
    try {
        if (args.at(0) == QLatin1String("create-sqlite") && args.size() == 2) {
            SchemaLoader::createSqliteFile(args.at(1));
        } else if (args.at(0) == QLatin1String("create-mariadb") && args.size() == 4) {
            TJUVAConnection server(QStringLiteral("dbtool-server"));
            server.SetupConnection(QStringLiteral("MYSQL"), args.at(1), QString(), args.at(3));
            server.Connect();
            QSqlQuery q(server.database());
            const QString name = QString(args.at(2)).remove(QLatin1Char('`'));
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
            if (!q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(name)))
                throw DatabaseError(QStringLiteral("Cannot create database %1").arg(name));
            TJUVAConnection db(QStringLiteral("dbtool-db"));
            db.SetupConnection(QStringLiteral("MYSQL"), args.at(1), name, args.at(3));
            db.Connect();
            SchemaLoader::create(db);
        } else if (args.at(0) == QLatin1String("demo") && args.size() == 2) {
            DemoDatabase::create(args.at(1));
        } else {
            return usage();
        }
    } catch (const DatabaseError& e) {
        QTextStream(stderr) << "juva-dbtool: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
