// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tikomar.conf as a school's administrator writes it for every account of a machine, as a user
// overrides it, and as it goes wrong: the players' folder and the kiosk that both programs take.

#include "startup/machine_settings.h"
#include "tests/machine_setup.h"

#include <QElapsedTimer>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Gives read() the paths of one MachineSetup in place of those found through the environment, so
// the machine running the tests cannot lend its own settings to a result.
machinesettings::Files filesOf(const MachineSetup& setup)
{
    // The order of the two machine files matters: where both give a setting, the earlier one wins,
    // as the XDG_CONFIG_DIRS row expects.
    return {{setup.file(MachineSetup::first), setup.file(MachineSetup::second)},
            setup.file(MachineSetup::user)};
}

// Sets an environment variable for one scope, or removes it when `value` is null.
class ScopedVariable {
public:
    // All three members are filled before the body touches the variable, so they hold the state to
    // go back to. wasSet is kept apart from the value because a variable can be set and yet empty.
    ScopedVariable(const char* name, const QString& value)
        : name(name), before(qgetenv(name)), wasSet(qEnvironmentVariableIsSet(name))
    {
        // Null and empty differ here: QString() removes the variable, while u""_s sets it to
        // nothing. The "unset" and "empty" rows of filesOfTheEnvironment rely on it.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    // Runs at the end of the scope, including when a failed QCOMPARE returns early, so no row
    // leaves its environment to the next.
    ~ScopedVariable()
    {
        if (wasSet)
            qputenv(name, before);
        else
            qunsetenv(name);
    }
    // A copy would restore the variable a second time, perhaps after someone else had changed it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name;
    QByteArray before;
    bool wasSet;
};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. QFETCH finds a
// column by its name and needs exactly the type given to addColumn, so the two must change
// together.
class MachineSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void settingsOfTheFiles_data();
    void settingsOfTheFiles();
    void unreadableFileIsToldAtOnce_data();
    void unreadableFileIsToldAtOnce();
    void filesOfTheEnvironment_data();
    void filesOfTheEnvironment();
    void commandLineWinsOverTheMachine_data();
    void commandLineWinsOverTheMachine();
};

void MachineSettingsTest::settingsOfTheFiles_data()
{
    QTest::addColumn<QByteArray>("first"); // null: no file
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("kiosk");
    // Of the only remark: the file it names (which), then the words it holds.
    QTest::addColumn<QString>("remarkFile");
    // Each entry is looked for on its own inside the remark, so their order is not checked.
    QTest::addColumn<QStringList>("remarkWords");

    const QByteArray none;
    const QString first = MachineSetup::first;
    const QString second = MachineSetup::second;
    const QString user = MachineSetup::user;
    QTest::newRow("no file anywhere")
        << none << none << none << QString() << false << QString() << QStringList();
    QTest::newRow("the machine's folder")
        << QByteArray("# Classe de CM1\n\ndossier-des-joueurs=/srv/classe/CM1\n") << none << none
        << u"/srv/classe/CM1/"_s << false << QString() << QStringList();
    // One row for several harmless oddities: a byte order mark, CRLF ends, spaces around names and
    // values, a doubled slash and a "." step. The folder still comes out as /srv/classe/CM1/, with
    // a single final slash.
    QTest::newRow("as an editor writes it")
        << QByteArray("\xef\xbb\xbf# CM1\r\n\r\n  dossier-des-joueurs = /srv//classe/./CM1/ "
                      "\r\nkiosque= oui\r\n")
        << none << none << u"/srv/classe/CM1/"_s << true << QString() << QStringList();
    // Files are merged setting by setting, not chosen whole: the folder comes from the first file,
    // and the kiosk, which that one leaves out, from the second.
    QTest::newRow("the first folder of XDG_CONFIG_DIRS wins")
        << QByteArray("dossier-des-joueurs=/srv/a\n")
        << QByteArray("dossier-des-joueurs=/srv/b\nkiosque=oui\n") << none << u"/srv/a/"_s << true
        << QString() << QStringList();
    // Inside a file the last line wins, so the first file says "non". That explicit "non" also
    // beats the second file's "oui": it counts as given, not as missing.
    QTest::newRow("a later line wins")
        << QByteArray("kiosque=oui\nkiosque=non\n") << QByteArray("kiosque=oui\n") << none
        << QString() << false << QString() << QStringList();
    QTest::newRow("the user's folder wins")
        << QByteArray("dossier-des-joueurs=/srv/classe\nkiosque=oui\n") << none
        << QByteArray("dossier-des-joueurs=/home/anne/Eleves/TALUG1\n")
        << u"/home/anne/Eleves/TALUG1/"_s << true << QString() << QStringList();
    // The kiosk is the one setting a user's file may not touch: the line is refused with a remark
    // and the machine's "oui" stands.
    QTest::newRow("the user cannot leave the kiosk")
        << QByteArray("kiosque=oui\n") << none << QByteArray("kiosque=non\n") << QString() << true
        << user
        << QStringList{u"ligne 1"_s, u"« kiosque » ne se règle que pour toute la machine"_s};
    QTest::newRow("relative folder")
        << QByteArray("dossier-des-joueurs=Eleves/TALUG1\n") << none << none << QString() << false
        << first << QStringList{u"ligne 1"_s, u"un chemin absolu attendu"_s};
    QTest::newRow("folder from the home")
        << none << QByteArray("kiosque=oui\ndossier-des-joueurs=~/Eleves\n") << none << QString()
        << true << second << QStringList{u"ligne 2"_s, u"un chemin absolu attendu"_s};
    // The path is absolute but would resolve to /etc; it is refused with its own message, not
    // simplified.
    QTest::newRow("folder that climbs out")
        << QByteArray("dossier-des-joueurs=/srv/classe/../../etc\n") << none << none << QString()
        << false << first << QStringList{u"ligne 1"_s, u"un chemin sans « .. » attendu"_s};
    // A refused value does not erase the one below it: the machine's /srv/classe/ stays.
    QTest::newRow("user's relative folder keeps the machine's")
        << QByteArray("dossier-des-joueurs=/srv/classe\n") << none
        << QByteArray("dossier-des-joueurs=..\n") << u"/srv/classe/"_s << false << user
        << QStringList{u"un chemin absolu attendu"_s};
    QTest::newRow("empty folder") << QByteArray("dossier-des-joueurs=\n") << none << none
                                  << QString() << false << first
                                  << QStringList{u"un chemin absolu attendu"_s};
    // Three bad lines of one file make a single remark that names them all. The quoted text sits
    // between U+2068 and U+2069, which isolate its writing direction from the sentence around it.
    QTest::newRow("malformed file")
        << QByteArray("[tikomar]\nkiosque=peut-etre\ndossier_des_joueurs=/srv/classe\n") << none
        << none << QString() << false << first
        << QStringList{u"en partie illisibles, ceux-là gardent leur valeur par défaut"_s,
                       u"ligne 1 « \u2068[tikomar]\u2069 » : « réglage=valeur » attendu"_s,
                       u"ligne 2 « \u2068kiosque=peut-etre\u2069 » : « oui » ou « non » attendu"_s,
                       u"ligne 3"_s, u"réglage inconnu"_s};
    // The length is explicit because the bytes hold zeros, where a plain C string would stop; 17
    // counts the literal's closing zero too. The literal is split after \x7f because the E that
    // follows would otherwise be read as another hex digit.
    QTest::newRow("binary garbage") << QByteArray("\x7f"
                                                  "ELF\x02\x01\x01\0\0\0\n\0\x03\0>\0",
                                                  17)
                                    << none << none << QString() << false << first
                                    << QStringList{u"« réglage=valeur » attendu"_s};
}

void MachineSettingsTest::settingsOfTheFiles()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, user);
    QFETCH(QString, folder);
    QFETCH(bool, kiosk);
    QFETCH(QString, remarkFile);
    QFETCH(QStringList, remarkWords);

    const MachineSetup setup;
    setup.write(MachineSetup::first, first);
    setup.write(MachineSetup::second, second);
    setup.write(MachineSetup::user, user);
    const machinesettings::Settings settings = machinesettings::read(filesOf(setup));
    QCOMPARE(settings.playersFolder, folder);
    QCOMPARE(settings.kiosk, kiosk);
    QCOMPARE(settings.remarks.size(), remarkFile.isEmpty() ? 0 : 1);
    // constFirst() below needs a remark to exist, so rows that expect none stop here.
    if (remarkFile.isEmpty())
        return;
    const QString& remark = settings.remarks.constFirst();
    QVERIFY2(remark.startsWith(u"Réglages de Tikomar « %1 »"_s.arg(setup.file(remarkFile))),
             qPrintable(remark));
    for (const QString& words : remarkWords)
        QVERIFY2(remark.contains(words), qPrintable(remark));
}

void MachineSettingsTest::unreadableFileIsToldAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("FIFO") << u"fifo"_s << u"ce n'est pas un fichier"_s;
    QTest::newRow("folder") << u"folder"_s << u"dossier"_s;
    QTest::newRow("too large") << u"large"_s << u"il dépasse 64 Kio"_s;
}

// The administrator's file cannot hang or flood either program: the other files still count.
void MachineSettingsTest::unreadableFileIsToldAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    const MachineSetup setup;
    const QString path = setup.file(MachineSetup::first);
    // Opening a FIFO that nobody writes to normally blocks, so a reader that did not check the
    // kind of file first would hang this test. The large file starts with a valid folder line of
    // 27 bytes, which puts it 27 bytes over the limit; that folder must not be taken.
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else
        setup.write(MachineSetup::first, "dossier-des-joueurs=/srv/a\n" +
                                             QByteArray(machinesettings::maxFileBytes, '#'));
    setup.write(MachineSetup::second, "kiosque=oui\n");

    const machinesettings::Settings settings = machinesettings::read(filesOf(setup));
    // Empty even for the large file, whose first line is valid: a file that is too large is
    // ignored whole, not read up to the limit.
    QCOMPARE(settings.playersFolder, QString());
    QVERIFY(settings.kiosk);
    QCOMPARE(settings.remarks.size(), 1);
    const QString& remark = settings.remarks.constFirst();
    QVERIFY2(remark.startsWith(u"Impossible de lire les réglages de Tikomar « %1 » : "_s.arg(path)),
             qPrintable(remark));
    QVERIFY2(remark.contains(reason), qPrintable(remark));
}

void MachineSettingsTest::filesOfTheEnvironment_data()
{
    QTest::addColumn<QString>("configDirs"); // null: unset
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QStringList>("machine");
    QTest::addColumn<QString>("user");

    const QString home = u"/home/anne"_s;
    QTest::newRow("unset") << QString() << QString()
                           << QStringList{u"/etc/xdg/tikomar/tikomar.conf"_s}
                           << home + u"/.config/tikomar/tikomar.conf"_s;
    // Empty variables give the same files as unset ones.
    QTest::newRow("empty") << u""_s << u""_s << QStringList{u"/etc/xdg/tikomar/tikomar.conf"_s}
                           << home + u"/.config/tikomar/tikomar.conf"_s;
    // Of the four entries, "xdg" and the empty one after the last colon are skipped. The other two
    // keep their order, and the final slash of /etc/xdg/ is not doubled.
    QTest::newRow("set, relative folders skipped")
        << u"/etc/ecole:xdg:/etc/xdg/:"_s << u"/srv/config"_s
        << QStringList{u"/etc/ecole/tikomar/tikomar.conf"_s, u"/etc/xdg/tikomar/tikomar.conf"_s}
        << u"/srv/config/tikomar/tikomar.conf"_s;
    // When skipping leaves nothing, the defaults come back, as if the variables were unset.
    QTest::newRow("relative alone")
        << u"etc"_s << u".config"_s << QStringList{u"/etc/xdg/tikomar/tikomar.conf"_s}
        << home + u"/.config/tikomar/tikomar.conf"_s;
}

void MachineSettingsTest::filesOfTheEnvironment()
{
    QFETCH(QString, configDirs);
    QFETCH(QString, configHome);
    QFETCH(QStringList, machine);
    QFETCH(QString, user);

    // HOME is fixed too, since the default user file is built from it. The three guards must live
    // until filesOfEnvironment() has run.
    const ScopedVariable home("HOME", u"/home/anne"_s);
    const ScopedVariable dirs("XDG_CONFIG_DIRS", configDirs);
    const ScopedVariable userHome("XDG_CONFIG_HOME", configHome);
    const machinesettings::Files files = machinesettings::filesOfEnvironment();
    QCOMPARE(files.machine, machine);
    QCOMPARE(files.user, user);
}

void MachineSettingsTest::commandLineWinsOverTheMachine_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("machineFolder");
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("nothing") << QStringList() << QString() << QStringList{u"./Eleves/TALUG1/"_s};
    QTest::newRow("the machine's")
        << QStringList() << u"/srv/classe/"_s << QStringList{u"/srv/classe/"_s};
    // Folders given on the command line replace the machine's and pass through as written: "a"
    // stays relative and gains no final slash.
    QTest::newRow("given") << QStringList{u"a"_s, u"/b"_s} << u"/srv/classe/"_s
                           << QStringList{u"a"_s, u"/b"_s};
}

void MachineSettingsTest::commandLineWinsOverTheMachine()
{
    QFETCH(QStringList, given);
    QFETCH(QString, machineFolder);
    QFETCH(QStringList, opened);

    machinesettings::Settings settings;
    settings.playersFolder = machineFolder;
    QCOMPARE(machinesettings::playersFolders(given, settings), opened);
}

// No GUI application is created, so these tests need no display.
QTEST_GUILESS_MAIN(MachineSettingsTest)
#include "test_machine_settings.moc"
