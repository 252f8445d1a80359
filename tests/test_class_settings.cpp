// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class's settings file as the machines of a class meet it: missing, empty, half garbage,
// written by a later version, or not a file at all. A reading never fails and never waits; what it
// cannot read keeps its default and is named with the file; saving keeps what it does not know,
// keeps what another machine saved meanwhile, and never writes over a file it could not read.

#include "core/storage/class_settings.h"
#include "core/storage/safe_rewrite.h"
#include "tests/file_helpers.h"
#include "tests/player_file_checks.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using classsettings::Adaptations;
using classsettings::Settings;
using Time = Adaptations::Time;
using Face = Adaptations::Face;

namespace {

// Settings in one line, so that a failed comparison shows what differs.
QString described(const Settings& settings)
{
    // One "name: words" entry for each child who has adaptations, so a comparison fails when a
    // name is missing, in excess, or has other words.
    QStringList adapted;
    for (const auto& [name, adaptations] : settings.adaptations.asKeyValueRange())
        adapted.append(name + u": "_s + classsettings::adaptationWords(adaptations).join(u", "_s));
    // Each arg() call fills the lowest markers still free: %1 and %2 together, then %3, then %4 to
    // %6, then %7. The calls must therefore stay in this order. A field added to Settings has to
    // be added here too, or the comparisons of this file will not see it differ.
    return u"commandes %1, inscription %2, niveau %3, adaptations [%4], classe « %5 », son %6, "
           u"nombres %7"_s
               .arg(settings.levelCommandsLocked ? u"verrouillées"_s : u"permises"_s,
                    settings.registrationClosed ? u"liste"_s : u"libre"_s)
               .arg(settings.startingLevel)
               .arg(adapted.join(u'|'), settings.className, settings.sound ? u"oui"_s : u"non"_s)
               .arg(int(settings.numbers));
}

// The children named in `extraTime` have one third more time.
Settings settingsOf(bool locked, bool closed, int level, const QStringList& extraTime,
                    const QString& className = {})
{
    // Filled by position: the order has to follow the declaration of Settings, and swapping the
    // two bools would still compile. The sound and the numbers are not given, so they keep their
    // defaults.
    Settings settings{locked, closed, level, {}, className};
    // The name is the key, so a name listed twice ends as one entry.
    for (const QString& name : extraTime)
        settings.adaptations.insert(name, {.time = Time::ThirdMore});
    return settings;
}

// Takes `settings` by value and returns it, so that calls nest: the inner one gives Léa her
// adaptations, the outer one adds Noé. For a name already there, insert() replaces the whole entry
// instead of merging into it.
Settings adapting(const QString& name, const Adaptations& adaptations, Settings settings = {})
{
    settings.adaptations.insert(name, adaptations);
    return settings;
}

// Taken from a Settings built with no arguments, so the expectation follows the defaults if they
// change. The row "the defaults written out" is what ties them to actual values: permises, libre,
// level 1.
const QString defaults = described({});

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. The tests make their own temporary folder, so none
// depends on what another left or on their order. Most compare described() texts instead of
// Settings objects, which makes a mismatch readable.
class TestClassSettings : public QObject {
    Q_OBJECT

private slots:
    void fileIsRead_data()
    {
        // Raw bytes and not a QString, because some rows hold a byte order mark or a byte sequence
        // that is not valid UTF-8, which a conversion would change before the reader sees it.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("settings");
        // The problem, with %1 for the file's path; empty when there is none.
        QTest::addColumn<QString>("problem");

        QTest::newRow("empty") << QByteArray() << defaults << QString();
        // The second comment is indented: spaces before the # do not turn the line into a setting
        // or into a problem.
        QTest::newRow("comments and blank lines")
            << QByteArray("# Réglages\n\n   \n  # encore\n") << defaults << QString();
        // Repeating tiers-temps adds one child per line. The spaces around the class name are
        // dropped, while those inside « Jean Paul » and the class name stay.
        QTest::newRow("every setting")
            << QByteArray("commandes-de-niveau=verrouillees\ninscription=liste\n"
                          "niveau-de-depart=5\ntiers-temps=Léa\ntiers-temps=Jean Paul\n"
                          "nom-de-la-classe= CE1 B, école Jean-Macé \n")
            << described(settingsOf(true, true, 5, {u"Léa"_s, u"Jean Paul"_s},
                                    u"CE1 B, école Jean-Macé"_s))
            << QString();
        Settings quiet;
        quiet.sound = false;
        quiet.numbers = spoken::Numbers::Switzerland;
        QTest::newRow("a silent class that counts in Swiss")
            << QByteArray("son=non\nnombres= suisse\n") << described(quiet) << QString();
        // Both problems end up in one message, in file order, each with its line number. The
        // quoted line stands between U+2068 and U+2069, which isolate its writing direction from
        // the sentence around it.
        QTest::newRow("sound and numbers that cannot be read")
            << QByteArray("son=peut-etre\nnombres=quebec\n") << defaults
            << u"Réglages de la classe « %1 » en partie illisibles, ceux-là gardent leur valeur "
               "par défaut : ligne 1 « \u2068son=peut-etre\u2069 » : « oui » ou « non » "
               "attendu ; ligne 2 « \u2068nombres=quebec\u2069 » : « france », « belgique » "
               "ou « suisse » attendu."_s;
        QTest::newRow("a class name that is no line of a page")
            << QByteArray("nom-de-la-classe=CE1\tB\nnom-de-la-classe=" + QByteArray(81, 'A') +
                          "\nnom-de-la-classe= \n")
            << defaults
            << u"Réglages de la classe « %1 » en partie illisibles, ceux-là gardent leur valeur "
               "par défaut : ligne 1 « \u2068nom-de-la-classe=CE1\u2409B\u2069 » : un nom de "
               "classe d'au plus 80 caractères attendu ; ligne 2 « \u2068nom-de-la-classe="_s +
                   QString(23, u'A') +
                   u"…\u2069 » : un nom de classe d'au plus 80 caractères attendu."_s;
        // The last line has no line end and must be read all the same.
        QTest::newRow("the defaults written out")
            << QByteArray("commandes-de-niveau=permises\ninscription=libre\nniveau-de-depart=1")
            << defaults << QString();
        // The byte order mark is a literal of its own because a hexadecimal escape takes as many
        // digits as follow: the c of « commandes » would otherwise join \xbf. Level 16 is the
        // highest one accepted, so this row holds the upper bound while another row refuses 17.
        QTest::newRow("edited on another system: byte order mark, CR LF, spaces")
            << QByteArray("\xef\xbb\xbf"
                          "commandes-de-niveau = verrouillees \r\n"
                          " niveau-de-depart= 16\r\ntiers-temps=Léa\r\n")
            << described(settingsOf(true, false, 16, {u"Léa"_s})) << QString();
        // Unknown keys are passed over without a problem. The last key begins like tiers-temps,
        // yet Léa gets no extra time: keys are compared whole, not by their beginning.
        QTest::newRow("a later version's keys")
            << QByteArray("version=2\ncouleur-de-la-jauge=bleu\ninscription=liste\n"
                          "tiers-temps-double=Léa\n")
            << described(settingsOf(false, true, 1, {})) << QString();
        QTest::newRow("a name twice counts once")
            << QByteArray("tiers-temps=Léa\ntiers-temps=Léa\n")
            << described(settingsOf(false, false, 1, {u"Léa"_s})) << QString();
        // Lines for the same child add up: Léa's time, face and large print come from three lines
        // and make one entry.
        QTest::newRow("every adaptation of a child")
            << QByteArray("temps-et-demi=Léa\npolice-andika=Léa\ngros-caracteres=Léa\n"
                          "sans-limite-de-temps=Noé\npolice-opendyslexic=Noé\n")
            << described(adapting(u"Noé"_s, {.time = Time::Unlimited, .face = Face::OpenDyslexic},
                                  adapting(u"Léa"_s, {Time::HalfMore, Face::Andika, true})))
            << QString();
        QTest::newRow("two times or two faces for one child: the first stays")
            << QByteArray("tiers-temps=Léa\nsans-limite-de-temps=Léa\npolice-andika=Léa\n"
                          "police-opendyslexic=Léa\n")
            << described(adapting(u"Léa"_s, {.time = Time::ThirdMore, .face = Face::Andika}))
            << u"Réglages de la classe « %1 » en partie illisibles, ceux-là gardent leur valeur "
               "par défaut : ligne 2 « \u2068sans-limite-de-temps=Léa\u2069 » : une autre durée "
               "est déjà donnée à cet élève ; ligne 4 « \u2068police-opendyslexic=Léa\u2069 » : "
               "une autre police est déjà donnée à cet élève."_s;
        QTest::newRow("values out of range keep their defaults, the others are read")
            << QByteArray("niveau-de-depart=17\ncommandes-de-niveau=oui\ninscription=liste\n"
                          "niveau-de-depart=0\ntiers-temps=.journal\ntiers-temps=a/b\n"
                          "tiers-temps=\ninscription=fermee\n")
            << described(settingsOf(false, true, 1, {}))
            << u"Réglages de la classe « %1 » en partie illisibles, ceux-là gardent leur valeur "
               "par défaut : ligne 1 « \u2068niveau-de-depart=17\u2069 » : un niveau de 1 à 16 "
               "attendu ; "
               "ligne 2 « \u2068commandes-de-niveau=oui\u2069 » : « permises » ou « verrouillees » "
               "attendu ; "
               "ligne 4 « \u2068niveau-de-depart=0\u2069 » : un niveau de 1 à 16 attendu ; ligne 5 "
               "« \u2068tiers-temps=.journal\u2069 » : un nom d'élève attendu ; ligne 6 « "
               "\u2068tiers-temps=a/b\u2069 » : "
               "un nom d'élève attendu ; et 2 autres lignes."_s;
        // The first line has no equals sign and the second has no key before it; both get the same
        // explanation. The third line is still read, so a bad line does not stop the reading.
        QTest::newRow("garbage lines")
            << QByteArray("Niveau atteint :\n=verrouillees\ncommandes-de-niveau=verrouillees\n")
            << described(settingsOf(true, false, 1, {}))
            << u"Réglages de la classe « %1 » en partie illisibles, ceux-là gardent leur valeur "
               "par défaut : ligne 1 « \u2068Niveau atteint :\u2069 » : « réglage=valeur » attendu "
               "; ligne 2 "
               "« \u2068=verrouillees\u2069 » : « réglage=valeur » attendu."_s;
        // The literal is cut after \xe9 because the a that follows is a hexadecimal digit and
        // would join the escape. The name is refused, not repaired, yet the message shows é, the
        // character that byte has in Latin-1, so that the teacher recognises the line.
        QTest::newRow("a name that is not UTF-8")
            << QByteArray("tiers-temps=L\xe9"
                          "a\n")
            << defaults
            << u"Réglages de la classe « %1 » en partie illisibles, ceux-là gardent leur valeur "
               "par défaut : ligne 1 « \u2068tiers-temps=Léa\u2069 » : un nom d'élève attendu."_s;
    }

    void fileIsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, settings);
        QFETCH(QString, problem);
        QTemporaryDir folder;
        const QString path = classsettings::pathIn(folder.path());
        QVERIFY(writeFile(path, bytes));
        const classsettings::Reading reading = classsettings::read(folder.path());
        QCOMPARE(described(reading.settings), settings);
        // arg() is called only when there is a text: on an empty string, which has no %1, Qt would
        // print a warning about the missing marker.
        QCOMPARE(reading.problem, problem.isEmpty() ? QString() : problem.arg(path));
        // Lines that cannot be read do not make the file unreadable. That flag is for a file that
        // could not be read as a whole, and it is what goes with a refused save in
        // whatIsNoFileIsToldAndKept().
        QVERIFY(!reading.unreadable);
        // The reading hands back the content exactly as it was on disk, with the byte order mark,
        // the CR LF and the broken lines.
        QCOMPARE(reading.bytes, bytes);
    }

    void missingFileIsTheDefaultsWithoutProblem()
    {
        QTemporaryDir folder;
        // Two cases that must look alike: a folder without a settings file, and a folder that does
        // not exist itself.
        for (const QString& players : {folder.path(), folder.filePath(u"absent"_s)}) {
            const classsettings::Reading reading = classsettings::read(players);
            QCOMPARE(described(reading.settings), defaults);
            QCOMPARE(reading.problem, QString());
            QVERIFY(!reading.unreadable);
        }
    }

    // A binary file put there by mistake is told in a few lines, not in thousands.
    void garbageFileNamesAFewLines()
    {
        QTemporaryDir folder;
        QByteArray garbage;
        // The length 6 is given because the bytes hold a zero, at which a plain C string would
        // end. Each round adds exactly one line end, so the file has 3000 bad lines; five are
        // quoted and 2995 remain to be counted.
        for (int i = 0; i < 3000; ++i)
            garbage += QByteArray("\x89PNG\x00\x1a", 6) + QByteArray::number(i) + '\n';
        QVERIFY(writeFile(classsettings::pathIn(folder.path()), garbage));
        const classsettings::Reading reading = classsettings::read(folder.path());
        QCOMPARE(described(reading.settings), defaults);
        QVERIFY2(reading.problem.endsWith(u" ; et 2995 autres lignes."_s),
                 qPrintable(reading.problem));
        QVERIFY(reading.problem.size() < 1000);
    }

    // Never a wait, never a huge read: what is not a settings file is told, and nothing is written
    // over it.
    void whatIsNoFileIsToldAndKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here: a reader that did not look at the kind of file first would hang the
        // test.
        QTest::newRow("FIFO") << u"fifo"_s << u"ce n'est pas un fichier ordinaire"_s;
        QTest::newRow("folder") << u"folder"_s << u"c'est un dossier"_s;
        QTest::newRow("symbolic link") << u"link"_s << u"c'est un lien symbolique"_s;
        QTest::newRow("huge file")
            << u"huge"_s << u"il dépasse 256 Kio, ce n'est pas un fichier de réglages"_s;
    }

    void whatIsNoFileIsToldAndKept()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = classsettings::pathIn(folder.path());
        const QByteArray encoded = QFile::encodeName(path);
        // The link and the huge file both hold « inscription=liste ». If the reader followed the
        // link or read past the limit, the settings would differ from the defaults and the test
        // would notice. The huge file is one comment of the maximum size plus 19 bytes, just over
        // the limit.
        if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(path));
        else if (kind == u"link"_s)
            QVERIFY(writeFile(folder.filePath(u"ailleurs"_s), "inscription=liste\n") &&
                    QFile::link(folder.filePath(u"ailleurs"_s), path));
        else
            QVERIFY(writeFile(path, QByteArray(classsettings::maxFileBytes, '#') +
                                        "\ninscription=liste\n"));
        // Taken before the reading and the save, then compared at the end: the same inode shows
        // that no new file took this one's place, the same size that nothing was added or cut.
        const struct stat before = statusOf(path);

        const classsettings::Reading reading = classsettings::read(folder.path());
        QCOMPARE(described(reading.settings), defaults);
        QVERIFY(reading.unreadable);
        const QString problem = u"Impossible de lire les réglages de la classe « %1 » : %2. Les "
                                "réglages par défaut s'appliquent."_s.arg(path, reason);
        QCOMPARE(reading.problem, problem);

        // The failed reading is not passed on: save() gets default settings as what was loaded and
        // must find out for itself that the file cannot be read.
        const storage::Result<storage::Written> saved =
            classsettings::save(folder.path(), {}, settingsOf(true, false, 1, {}));
        QVERIFY(!saved);
        QCOMPARE(saved.failure().message,
                 problem + u" Rien n'a été enregistré : retirez ce fichier, puis "
                           "enregistrez de nouveau."_s);
        const struct stat after = statusOf(path);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        // The filter drops « ailleurs », the target of the link. Of the names with .tikomar- in
        // them only the settings file may be left, so a temporary file named that way would fail
        // here.
        QCOMPARE(entriesOf(folder.path()).filter(u".tikomar-"_s),
                 QStringList{classsettings::fileName});
    }

    // What a later version wrote stays, in its place: comments, unknown keys, unreadable lines;
    // the known settings are written anew after them.
    void saveKeepsWhatItDoesNotKnow()
    {
        QTemporaryDir folder;
        const QString path = classsettings::pathIn(folder.path());
        QVERIFY(writeFile(path, "# écrit par la version 2\r\nversion=2\r\ntiers-temps=Léa\r\n"
                                "couleur=bleu\r\nniveau-de-depart=40\r\nune ligne\r\n"));
        const classsettings::Reading loaded = classsettings::read(folder.path());
        // Starts from what was read and not from empty settings: Léa would otherwise count as
        // taken out by this machine and lose her extra time.
        Settings wanted = loaded.settings;
        wanted.levelCommandsLocked = true;
        wanted.startingLevel = 3;
        wanted.adaptations.insert(u"Noé"_s, {Time::HalfMore, Face::Andika, true});
        wanted.className = u"CE1 B"_s;
        wanted.sound = false;
        wanted.numbers = spoken::Numbers::Belgium;
        const storage::Result<storage::Written> saved =
            classsettings::save(folder.path(), loaded.settings, wanted);
        QVERIFY2(saved, qPrintable(failureMessage(saved).value_or(QString())));
        QVERIFY(!saved->folderNotSynced);
        // The four kept lines come first, in their old order and with LF instead of CR LF. «
        // niveau-de-depart=40 » is gone although its value could not be read: its key is known, so
        // the line is replaced by the one with 3. Léa's line moves down for the same reason. No
        // heading is added to a file that already existed.
        QCOMPARE(contentOf(path),
                 QByteArray("# écrit par la version 2\nversion=2\ncouleur=bleu\nune ligne\n"
                            "commandes-de-niveau=verrouillees\ninscription=libre\n"
                            "niveau-de-depart=3\ntiers-temps=Léa\ntemps-et-demi=Noé\n"
                            "police-andika=Noé\ngros-caracteres=Noé\n"
                            "nom-de-la-classe=CE1 B\nson=non\nnombres=belgique\n"));
        QCOMPARE(described(classsettings::read(folder.path()).settings), described(wanted));
    }

    void firstSaveWritesAHeadedFile()
    {
        QTemporaryDir folder;
        QVERIFY(classsettings::save(folder.path(), {}, settingsOf(false, true, 2, {u"Léa"_s})));
        // The commands, the registration and the level are written even at their defaults, whereas
        // the class name, the sound and the numbers have no line here because they were not
        // changed.
        QCOMPARE(contentOf(classsettings::pathIn(folder.path())),
                 QByteArray("# Réglages de la classe, écrits par tikomar-classe.\n"
                            "commandes-de-niveau=permises\ninscription=liste\n"
                            "niveau-de-depart=2\ntiers-temps=Léa\n"));
        // Tikomar's leftovers are neither left behind nor the settings themselves.
        QCOMPARE(entriesOf(folder.path()), QStringList{classsettings::fileName});
    }

    void saveIntoAFolderThatIsNotThereSaysWhy()
    {
        QTemporaryDir folder;
        const QString absent = folder.filePath(u"absent"_s);
        const storage::Result<storage::Written> saved =
            classsettings::save(absent, {}, settingsOf(true, false, 1, {}));
        QVERIFY(!saved);
        // Checked by fragments, as the rest of the wording is free to change: the path tells which
        // file, « introuvable » tells why. The error number must come through as well, and the
        // folder is not created silently.
        const QString& problem = saved.failure().message;
        QVERIFY2(problem.contains(classsettings::pathIn(absent)), qPrintable(problem));
        QVERIFY2(problem.contains(u"introuvable"_s), qPrintable(problem));
        QCOMPARE(saved.failure().error, ENOENT);
    }

    // Two teachers' machines save one after the other, each from what it read before: the later
    // one brings its own changes only.
    void changesMadeMeanwhileOnAnotherMachineStay_data()
    {
        // A merge of three: `loaded` is what this machine read, `wanted` what its teacher chose,
        // `onDisk` what another machine saved in between. Where wanted differs from loaded, this
        // machine made a change and it wins; elsewhere the value on disk stays.
        QTest::addColumn<Settings>("onDisk");
        QTest::addColumn<Settings>("loaded");
        QTest::addColumn<Settings>("wanted");
        QTest::addColumn<Settings>("saved");

        const Settings lea = settingsOf(false, false, 1, {u"Léa"_s});
        QTest::newRow("nothing changed meanwhile")
            << lea << lea << settingsOf(true, false, 1, {u"Léa"_s, u"Noé"_s})
            << settingsOf(true, false, 1, {u"Léa"_s, u"Noé"_s});
        // The lock is false in both loaded and wanted, so the one on disk stays. The level went
        // from 1 to 4 here, so 4 is saved. Léa was taken out and Noé added here, while Zoé, whom
        // this machine never saw, is kept.
        QTest::newRow("another machine locked the commands and gave Zoé extra time")
            << settingsOf(true, false, 1, {u"Léa"_s, u"Zoé"_s}) << lea
            << settingsOf(false, false, 4, {u"Noé"_s})
            << settingsOf(true, false, 4, {u"Zoé"_s, u"Noé"_s});
        // Léa is in both loaded and wanted, so this machine did nothing to her, and she stays out
        // as on disk. In the same way registration by the list, set on disk alone, is kept.
        QTest::newRow("both unlocked, one removed Léa, the other added her back")
            << settingsOf(false, true, 1, {}) << lea << settingsOf(false, false, 1, {u"Léa"_s})
            << settingsOf(false, true, 1, {});
        // Both machines changed the same field: the one that saves last wins, so CE1 A replaces
        // CE1 B. In the next row the name was not touched here, and CE1 B stays.
        QTest::newRow("another machine named the class, this one renames it")
            << settingsOf(false, false, 1, {}, u"CE1 B"_s) << Settings{}
            << settingsOf(false, false, 4, {}, u"CE1 A"_s)
            << settingsOf(false, false, 4, {}, u"CE1 A"_s);
        QTest::newRow("another machine named the class, this one set a level")
            << settingsOf(false, false, 1, {}, u"CE1 B"_s) << Settings{}
            << settingsOf(false, false, 4, {}) << settingsOf(false, false, 4, {}, u"CE1 B"_s);
        QTest::newRow("both added the same child")
            << settingsOf(false, false, 1, {u"Noé"_s}) << Settings{}
            << settingsOf(false, false, 1, {u"Noé"_s}) << settingsOf(false, false, 1, {u"Noé"_s});
        // A child's adaptations are merged one by one, not as a block: the longer time comes from
        // the disk, the face from this machine.
        QTest::newRow("one gave Léa Andika, the other took her time to 1.5")
            << adapting(u"Léa"_s, {.time = Time::HalfMore})
            << settingsOf(false, false, 1, {u"Léa"_s})
            << adapting(u"Léa"_s, {.time = Time::ThirdMore, .face = Face::Andika})
            << adapting(u"Léa"_s, {.time = Time::HalfMore, .face = Face::Andika});
        // Taking the time back empties Léa's entry on this machine, but the entry on disk still
        // has the large print. Only the time may go; removing her by name would lose the other
        // change.
        QTest::newRow("one took Léa's time back, the other gave her larger print")
            << adapting(u"Léa"_s, {.time = Time::ThirdMore, .largePrint = true})
            << settingsOf(false, false, 1, {u"Léa"_s}) << Settings{}
            << adapting(u"Léa"_s, {.largePrint = true});
    }

    void changesMadeMeanwhileOnAnotherMachineStay()
    {
        QFETCH(Settings, onDisk);
        QFETCH(Settings, loaded);
        QFETCH(Settings, wanted);
        QFETCH(Settings, saved);
        // The merge is checked alone first, then through two real saves. The first save puts
        // onDisk into a new file, so the second has to read that file again to find the changes it
        // must keep.
        QCOMPARE(described(classsettings::withChanges(onDisk, loaded, wanted)), described(saved));

        QTemporaryDir folder;
        QVERIFY(classsettings::save(folder.path(), {}, onDisk));
        QVERIFY(classsettings::save(folder.path(), loaded, wanted));
        QCOMPARE(described(classsettings::read(folder.path()).settings), described(saved));
    }

    // The settings are Tikomar's own file: never a player, never registered, and still there when
    // Tikomar clears what a crash left behind, however old they are.
    void settingsFileIsNoPlayerAndStays()
    {
        QTemporaryDir folder;
        QVERIFY(classsettings::save(folder.path(), {}, settingsOf(true, false, 1, {})));
        QVERIFY(!playerfile::isUsableName(classsettings::fileName));
        QCOMPARE(playerfile::listFolder(folder.path()).players, QStringList());

        // The modification time is changed before the clearing; a fresh file might be spared for
        // its age alone, and the test would then say nothing about the settings file itself.
        QVERIFY(setModificationTime(classsettings::pathIn(folder.path()), 24h));
        playerfile::removeStaleTemporaryFiles(folder.path());
        QVERIFY(QFile::exists(classsettings::pathIn(folder.path())));
    }
};

// Supplies main() with a QCoreApplication, as nothing here needs a display. The .moc include below
// is needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestClassSettings)
#include "test_class_settings.moc"
