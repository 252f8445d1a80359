// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A child renamed, retired and restored by the teacher: the player file and its journal move
// together, a taken name is never overwritten, a child retired twice is kept twice, Tikomar and
// the class view list the same children afterwards, and a move stopped halfway says where each
// file is. renameat2 is caught with the linker's --wrap so that a test can make it fail.

#include "core/class/class_records.h"
#include "core/class/roster.h"
#include "core/storage/bidi.h"
#include "core/storage/players_folder.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/without_isolates.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Which calls of renameat2, counted from 1, fail and how.
struct RenameScript {
    int calls = 0;
    QList<int> failing;
    int error = EIO;
    bool unsupported = false;     // as network shares refuse RENAME_NOREPLACE
    std::function<void()> before; // looks at the folder as each call begins
};
RenameScript renames;

} // namespace

extern "C" {
int __real_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned int flags);

int __wrap_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned int flags)
{
    ++renames.calls;
    if (renames.before)
        renames.before();
    if (renames.failing.contains(renames.calls) || renames.unsupported) {
        errno = renames.unsupported ? EINVAL : renames.error;
        return -1;
    }
    return __real_renameat2(fromFolder, from, toFolder, to, flags);
}
}

namespace {

const QByteArray leaFile =
    golden::recordedHead(2) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 25 points.";
const QByteArray leaJournal = "date,niveau,premier nombre,dernier nombre,points,ligne\n"
                              "2026-03-02T09:15:00+01:00,1,1,17,25,4\n";

// A change whose message reads as its words, the isolates around names and paths left out.
roster::Change plainly(roster::Change change)
{
    change.message = withoutIsolates(change.message);
    return change;
}

// Every entry under a folder with the bytes of each file: the whole state a move may change, but
// for the entry `besides` (the folder of the retired, which a refused retirement may leave empty).
QStringList stateOf(const QString& folder, const QString& besides = {})
{
    QStringList state;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const struct stat status = statusOf(path);
        const QString relative = path.mid(folder.size());
        state.append(S_ISREG(status.st_mode)
                         ? relative + u" = "_s + QString::fromUtf8(contentOf(path))
                         : relative);
    }
    state.removeAll(besides);
    state.sort();
    return state;
}

// Léa with a journal, Hugo without, Max played right now on another machine, a FIFO, a link to
// Léa's file, a folder, and the journal of a child whose file is gone.
struct ClassFolder {
    ClassFolder()
    {
        renames = {};
        QVERIFY(QDir(path).mkpath(u".journal"_s));
        QVERIFY(writeFile(path + u"Léa"_s, leaFile));
        QVERIFY(writeFile(path + u".journal/Léa.csv"_s, leaJournal));
        QVERIFY(writeFile(path + u"Hugo"_s, golden::registeredFile));
        QVERIFY(writeFile(path + u"Max"_s, golden::registeredFile));
        QVERIFY(writeFile(path + u".tikomar-play-Max"_s,
                          "poste-12\n4242\n2026-12-17T09:05:00+01:00\n"));
        QCOMPARE(::mkfifo(QFile::encodeName(path + u"Tube"_s).constData(), 0644), 0);
        QVERIFY(QFile::link(path + u"Léa"_s, path + u"Lien"_s));
        QVERIFY(QDir(path).mkdir(u"old"_s));
        QVERIFY(writeFile(path + u".journal/Zoé.csv"_s, leaJournal));
    }

    // What Tikomar's chooser lists, and what the class view reads: the same children.
    QStringList players() const
    {
        const QStringList chooser = PlayersFolder(path).playerNames();
        QStringList classView;
        for (const classrecords::ChildRecord& child :
             classrecords::mergeByChild(classrecords::readFolders({path})))
            classView.append(child.name);
        return chooser == classView ? chooser : QStringList{u"differ"_s} + chooser + classView;
    }

    QTemporaryDir root;
    QString path = root.path() + u"/"_s;
};

} // namespace

class TestClassMoves : public QObject {
    Q_OBJECT

private slots:
    void renameTakesTheJournalAlong_data()
    {
        QTest::addColumn<bool>("unsupported");
        QTest::newRow("local disk") << false;
        QTest::newRow("share without RENAME_NOREPLACE") << true;
    }

    void renameTakesTheJournalAlong()
    {
        QFETCH(bool, unsupported);
        const ClassFolder folder;
        renames.unsupported = unsupported;
        const roster::Change change = plainly(roster::rename(folder.path, u"Léa"_s, u"Léana"_s));
        QVERIFY2(change.made, qPrintable(change.message));
        QCOMPARE(change.message, u"« Léa » s'appelle maintenant « Léana » : %1Léana, "
                                 u"%1.journal/Léana.csv."_s.arg(folder.path));
        QCOMPARE(contentOf(folder.path + u"Léana"_s), leaFile);
        QCOMPARE(contentOf(folder.path + u".journal/Léana.csv"_s), leaJournal);
        QVERIFY(!QFileInfo::exists(folder.path + u"Léa"_s));
        QVERIFY(!QFileInfo::exists(folder.path + u".journal/Léa.csv"_s));
        QCOMPARE(folder.players(),
                 (QStringList{u"Hugo"_s, u"Léana"_s, u"Lien"_s, u"Max"_s, u"Tube"_s}));
        // The journal still dates the series, under the new name.
        const classrecords::PlayerReading lea = classrecords::readPlayer(folder.path, u"Léana"_s);
        QCOMPARE(lea.series.value(0).playedAt.iso(), QByteArray("2026-03-02T09:15:00+01:00"));

        // A child without a journal; another case of the child's own name.
        QVERIFY(roster::rename(folder.path, u"Hugo"_s, u"Hugô"_s).made);
        QVERIFY(roster::rename(folder.path, u"Léana"_s, u"LÉANA"_s).made);
        QCOMPARE(folder.players(),
                 (QStringList{u"Hugô"_s, u"LÉANA"_s, u"Lien"_s, u"Max"_s, u"Tube"_s}));
        QCOMPARE(contentOf(folder.path + u".journal/LÉANA.csv"_s), leaJournal);
        QVERIFY(!QFileInfo::exists(folder.path + u".tikomar-lock-Léana"_s));
        QVERIFY(!QFileInfo::exists(folder.path + u".tikomar-lock-LÉANA"_s));
    }

    // The class settings follow the child: the adaptations go with the name, nothing else moves.
    void renameKeepsTheAdaptations()
    {
        const ClassFolder folder;
        QVERIFY(writeFile(folder.path + u".tikomar-reglages"_s,
                          "# par la version 2\nversion=2\ntiers-temps=Léa\ntiers-temps=Max\n"
                          "police-andika=Léa\n"));
        QVERIFY(roster::rename(folder.path, u"Léa"_s, u"Léana"_s).made);
        QCOMPARE(contentOf(folder.path + u".tikomar-reglages"_s),
                 QByteArray("# par la version 2\nversion=2\ncommandes-de-niveau=permises\n"
                            "inscription=libre\nniveau-de-depart=1\ntiers-temps=Léana\n"
                            "police-andika=Léana\ntiers-temps=Max\n"));
        // A child without adaptations leaves the file alone.
        const QByteArray before = contentOf(folder.path + u".tikomar-reglages"_s);
        QVERIFY(roster::rename(folder.path, u"Hugo"_s, u"Hugô"_s).made);
        QCOMPARE(contentOf(folder.path + u".tikomar-reglages"_s), before);
    }

    // Every step of a move happens under the recording locks of the names it touches, so that it
    // never mixes with a recording of another machine; the locks go once it is done.
    void movesHappenUnderTheChildsLocks()
    {
        const ClassFolder folder;
        QStringList locksSeen;
        renames.before = [&] {
            for (const QString& entry : entriesOf(folder.path)) {
                if (entry.startsWith(u".tikomar-lock-"_s))
                    locksSeen.append(entry);
            }
        };
        QVERIFY(roster::rename(folder.path, u"Léa"_s, u"Léana"_s).made);
        QCOMPARE(locksSeen, (QStringList{u".tikomar-lock-Léa"_s, u".tikomar-lock-Léana"_s,
                                         u".tikomar-lock-Léa"_s, u".tikomar-lock-Léana"_s}));
        locksSeen.clear();
        QVERIFY(roster::retire(folder.path, u"Hugo"_s).made);
        QCOMPARE(locksSeen, QStringList{u".tikomar-lock-Hugo"_s});
        locksSeen.clear();
        QVERIFY(
            roster::restore(folder.path, roster::retiredChildren(folder.path).value(0), u"Hugo"_s)
                .made);
        QCOMPARE(locksSeen, QStringList{u".tikomar-lock-Hugo"_s});
        renames.before = nullptr;
        for (const QString& entry : entriesOf(folder.path))
            QVERIFY2(!entry.startsWith(u".tikomar-lock-"_s), qPrintable(entry));
    }

    // A name holding direction controls cannot reorder the sentence that names it.
    void namesStandApartInMessages()
    {
        const ClassFolder folder;
        const QString hostile = u"\u202eLéa"_s;
        const roster::Change change = roster::rename(folder.path, u"Léa"_s, hostile);
        QVERIFY(change.made);
        QVERIFY2(change.message.startsWith(u"« %1 » s'appelle maintenant « %2 » : %3, "_s.arg(
                     bidi::isolated(u"Léa"_s), bidi::isolated(hostile),
                     bidi::isolated(folder.path + hostile))),
                 qPrintable(change.message));
    }

    void refusedMovesChangeNothing_data()
    {
        QTest::addColumn<bool>("retiring");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("reason");
        QTest::newRow("rename: a player's name")
            << false << u"Léa"_s << u"Hugo"_s << u"un joueur porte déjà ce nom"_s;
        QTest::newRow("rename: a folder's name")
            << false << u"Léa"_s << u"old"_s << u"un dossier porte déjà ce nom"_s;
        QTest::newRow("rename: another spelling of a player")
            << false << u"Léa"_s << u"HUGO"_s << u"ressemble à « Hugo »"_s;
        QTest::newRow("rename: the same name")
            << false << u"Léa"_s << u"Léa"_s << u"c'est le même nom"_s;
        QTest::newRow("rename: hidden")
            << false << u"Léa"_s << u".Léa"_s
            << u"un nom qui commence par un point est réservé aux fichiers "
               u"de Tikomar et aux fichiers cachés"_s;
        QTest::newRow("rename: empty") << false << u"Léa"_s << QString() << u"le nom est vide"_s;
        QTest::newRow("rename: a journal left there")
            << false << u"Léa"_s << u"Zoé"_s << u"le journal « %1.journal/Zoé.csv » existe déjà"_s;
        QTest::newRow("rename: played on another machine")
            << false << u"Max"_s << u"Maxime"_s
            << u"« Max » joue en ce moment sur le poste « poste-12 » (depuis "_s;
        QTest::newRow("rename: a FIFO")
            << false << u"Tube"_s << u"Tuba"_s
            << u"le fichier « %1Tube » : ce n'est pas un fichier ordinaire"_s;
        QTest::newRow("rename: a link") << false << u"Lien"_s << u"Lin"_s
                                        << u"le fichier « %1Lien » : c'est un lien symbolique"_s;
        QTest::newRow("rename: gone")
            << false << u"Personne"_s << u"Quelqu'un"_s
            << u"le fichier « %1Personne » : fichier ou dossier introuvable"_s;
        QTest::newRow("retire: played on another machine")
            << true << u"Max"_s << QString()
            << u"« Max » joue en ce moment sur le poste « poste-12 »"_s;
        QTest::newRow("retire: a link")
            << true << u"Lien"_s << QString() << u"c'est un lien symbolique"_s;
        QTest::newRow("retire: a FIFO")
            << true << u"Tube"_s << QString() << u"ce n'est pas un fichier ordinaire"_s;
        QTest::newRow("retire: a folder") << true << u"old"_s << QString() << u"c'est un dossier"_s;
    }

    void refusedMovesChangeNothing()
    {
        QFETCH(bool, retiring);
        QFETCH(QString, name);
        QFETCH(QString, newName);
        QFETCH(QString, reason);
        const ClassFolder folder;
        // Max's mark is fresh, as the machine playing him just wrote it.
        const QStringList before = stateOf(folder.path);
        const roster::Change change =
            plainly(retiring ? roster::retire(folder.path, name)
                             : roster::rename(folder.path, name, newName));
        QVERIFY(!change.made);
        const QString refusal =
            retiring ? u"Impossible de retirer « %1 » de la classe"_s.arg(name)
                     : u"Impossible de renommer « %1 » en « %2 »"_s.arg(name, newName);
        QVERIFY2(change.message.startsWith(refusal), qPrintable(change.message));
        const QString expected = reason.contains(u"%1"_s) ? reason.arg(folder.path) : reason;
        QVERIFY2(change.message.contains(expected), qPrintable(change.message));
        // A refused retirement leaves at most the empty folder of the retired.
        QCOMPARE(stateOf(folder.path, retiring ? u".tikomar-retires"_s : QString()), before);
    }

    // Retired twice under one name, both kept; restored where the name is free, and under another
    // name where a new child took it: nothing is ever overwritten.
    void retiredChildrenComeBack()
    {
        const ClassFolder folder;
        const roster::Change retired = plainly(roster::retire(folder.path, u"Léa"_s));
        QVERIFY2(retired.made, qPrintable(retired.message));
        QCOMPARE(folder.players(), (QStringList{u"Hugo"_s, u"Lien"_s, u"Max"_s, u"Tube"_s}));
        QList<roster::RetiredChild> aside = roster::retiredChildren(folder.path);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(aside[0].name, u"Léa"_s);
        QVERIFY(aside[0].hasJournal);
        QVERIFY(qAbs(aside[0].retiredAt.secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(aside[0].place.startsWith(folder.path + u".tikomar-retires/"_s));
        QCOMPARE(
            retired.message,
            u"« Léa » ne fait plus partie de la classe : son fichier et son journal sont "
            u"dans « %1 ». « Élèves » > « Restaurer un élève… » l'y remet."_s.arg(aside[0].place));
        QCOMPARE(contentOf(aside[0].place + u"/Léa"_s), leaFile);
        QCOMPARE(contentOf(aside[0].place + u"/.journal/Léa.csv"_s), leaJournal);

        // A new Léa registers, plays nothing, and is retired too: both are kept.
        QVERIFY(PlayersFolder(folder.path).registerPlayer(u"Léa"_s));
        QVERIFY(roster::retire(folder.path, u"Léa"_s).made);
        aside = roster::retiredChildren(folder.path);
        QCOMPARE(aside.size(), 2);
        QCOMPARE(aside[0].name, u"Léa"_s);
        QCOMPARE(aside[1].name, u"Léa"_s);
        QVERIFY(!aside[0].hasJournal); // the latest first
        QVERIFY(aside[1].hasJournal);
        QVERIFY(aside[0].place != aside[1].place);

        // The first Léa comes back with her journal; the second cannot take her name.
        const roster::Change restored = plainly(roster::restore(folder.path, aside[1], u"Léa"_s));
        QVERIFY2(restored.made, qPrintable(restored.message));
        QCOMPARE(restored.message, u"« Léa » est de retour dans la classe : %1Léa, "
                                   u"%1.journal/Léa.csv."_s.arg(folder.path));
        QCOMPARE(contentOf(folder.path + u"Léa"_s), leaFile);
        QCOMPARE(contentOf(folder.path + u".journal/Léa.csv"_s), leaJournal);
        QVERIFY(!QFileInfo::exists(aside[1].place));
        const QStringList before = stateOf(folder.path);
        const roster::Change taken = plainly(roster::restore(folder.path, aside[0], u"Léa"_s));
        QVERIFY(!taken.made);
        QCOMPARE(taken.message,
                 u"Impossible de restaurer « Léa » : un joueur porte déjà ce nom."_s);
        QCOMPARE(stateOf(folder.path), before);
        QVERIFY(roster::restore(folder.path, aside[0], u"Léa 2"_s).made);
        QCOMPARE(contentOf(folder.path + u"Léa 2"_s), golden::registeredFile);
        QVERIFY(roster::retiredChildren(folder.path).isEmpty());
        QCOMPARE(folder.players(),
                 (QStringList{u"Hugo"_s, u"Léa"_s, u"Léa 2"_s, u"Lien"_s, u"Max"_s, u"Tube"_s}));
    }

    // The journal cannot follow: the file goes back, or the message says where each one is.
    void aMoveStoppedHalfwaySaysWhereFilesAre()
    {
        {
            const ClassFolder folder;
            const QStringList before = stateOf(folder.path);
            renames.failing = {2};
            const roster::Change change =
                plainly(roster::rename(folder.path, u"Léa"_s, u"Léana"_s));
            QVERIFY(!change.made);
            QCOMPARE(change.message,
                     u"Impossible de renommer « Léa » en « Léana ».\nRien n'a été déplacé : le "
                     u"journal « %1.journal/Léa.csv » ne peut pas devenir "
                     u"« %1.journal/Léana.csv » : erreur d'entrée-sortie."_s.arg(folder.path));
            QCOMPARE(stateOf(folder.path), before);
        }
        {
            const ClassFolder folder;
            renames.failing = {2, 3};
            const roster::Change change =
                plainly(roster::rename(folder.path, u"Léa"_s, u"Léana"_s));
            QVERIFY(!change.made);
            QCOMPARE(change.message,
                     u"Impossible de renommer « Léa » en « Léana ».\nLe fichier de l'élève est "
                     u"maintenant « %1Léana », mais le journal « %1.journal/Léa.csv » ne peut pas "
                     u"devenir « %1.journal/Léana.csv » : erreur d'entrée-sortie ; il n'a pas pu "
                     u"être remis à sa place : erreur d'entrée-sortie."_s.arg(folder.path));
            QCOMPARE(contentOf(folder.path + u"Léana"_s), leaFile);
            QCOMPARE(contentOf(folder.path + u".journal/Léa.csv"_s), leaJournal);
            QVERIFY(!QFileInfo::exists(folder.path + u"Léa"_s));
        }
        {
            const ClassFolder folder;
            const QStringList before = stateOf(folder.path);
            renames.failing = {2};
            const roster::Change change = plainly(roster::retire(folder.path, u"Léa"_s));
            QVERIFY(!change.made);
            QVERIFY2(change.message.contains(u"Rien n'a été déplacé"_s),
                     qPrintable(change.message));
            QCOMPARE(stateOf(folder.path, u".tikomar-retires"_s), before);
            QVERIFY(roster::retiredChildren(folder.path).isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestClassMoves)
#include "test_class_moves.moc"
