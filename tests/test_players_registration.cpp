// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The players at the window: the list of the players' folder, registration, and the loading of
// a player file with its level line, well formed or not.

#include "core/storage/bidi.h"
#include "tests/golden_files.h"
#include "tests/window_fixture.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

// An entry of the name being registered, made after the chooser's list was read.
enum class Unlisted { Nothing, PlayerFile, BrokenLink };
Q_DECLARE_METATYPE(Unlisted)

class PlayersRegistrationTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesThePlayersFolder()
    {
        WindowFixture fixture;
        QVERIFY(QFileInfo(playersFolder).isDir());
        QCOMPARE(fixture.chooser()->count(), 0);
        QCOMPARE(fixture.chooser()->currentText(), u"Qui joue ?"_s);
        QVERIFY(!fixture.core().player());
    }

    void listNamesEveryFileAndNoFolder()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(playersFolder + u"old"_s));
        QDir::setCurrent(folder.path());
        for (const QString& name : {u"bob"_s, u"chloe"_s, u"Anne"_s, u".cache"_s})
            writePlayerFile(name, golden::registeredFile);
        WindowFixture fixture(folder.path());
        // The folder is read once the window is up, never before it opens.
        QCOMPARE(fixture.chooser()->count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(itemsOf(fixture.chooser()),
                 (QStringList{u".cache"_s, u"Anne"_s, u"bob"_s, u"chloe"_s}));
        QCOMPARE(fixture.chooser()->currentText(), u"Qui joue ?"_s);
    }

    // What the panel says of each name, in a child's words, and what becomes of it: a new name
    // is registered and chosen, ready to play; any other is refused with its reason and changes
    // nothing. An entry of that name that the chooser's list does not show (a folder, a file
    // made since the list was read, a broken link) sends the child to the teacher.
    void registrationSaysWhatBecameOfTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<Unlisted>("unlisted");
        const QString refused = u"Ce nom ne peut pas être inscrit : %1."_s;
        const QString askTheTeacher =
            u"Ce nom ne peut pas être inscrit : %1 ; demande au maître ou à la maîtresse."_s;
        const QString empty = refused.arg(u"le nom est vide"_s);
        const QString screenText =
            refused.arg(u"c'est un texte de l'écran de Tikomar, pas un nom"_s);
        const QString dot = u"Un nom ne commence pas par un point."_s;
        const auto row = [](const char* tag, const QString& name, const QString& note,
                            Unlisted unlisted = Unlisted::Nothing) {
            QTest::newRow(tag) << name << note << unlisted;
        };
        row("a new name", u"Zoé"_s,
            u"Bienvenue, Zoé ! Ton nom est inscrit. Appuie sur « Jouer »."_s);
        row("another case of a player", u"anne"_s,
            u"Ce nom ne peut pas être inscrit : ressemble à « \u2068Anne\u2069 »."_s);
        row("empty", QString(), empty);
        row("one space", u" "_s, empty);
        row("three spaces", u"   "_s, empty);
        row("the box's prompt", u"Inscrire nouveau joueur ici."_s, screenText);
        row("the chooser's prompt", u"Qui joue ?"_s, screenText);
        row("a player", u"Anne"_s, refused.arg(u"un joueur porte déjà ce nom"_s));
        row("a folder", u"old"_s, askTheTeacher.arg(u"un dossier porte déjà ce nom"_s));
        row("a file made since the list was read", u"Bob"_s,
            askTheTeacher.arg(u"un joueur porte déjà ce nom"_s), Unlisted::PlayerFile);
        row("a broken link made since the list was read", u"lien"_s,
            askTheTeacher.arg(u"un fichier porte déjà ce nom"_s), Unlisted::BrokenLink);
        row("dot", u"."_s, dot);
        row("dot dot", u".."_s, dot);
        row("a hidden name", u".cache"_s, dot);
        row("a temporary file's name", u".tikomar-tmp-a1B2c3"_s, dot);
        row("a slash", u"a/b"_s, refused.arg(u"un nom ne peut pas contenir « / »"_s));
        row("240 bytes", QString(120, u'é'),
            refused.arg(u"le nom est trop long : 240 octets, 239 au plus"_s));
    }

    void registrationSaysWhatBecameOfTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(Unlisted, unlisted);
        WindowFixture fixture;
        QVERIFY(QDir().mkpath(playersFolder + u"old"_s));
        registerPlayer(fixture, u"Anne"_s);
        const QByteArray anne = playerFileBytes(u"Anne"_s);
        if (unlisted == Unlisted::PlayerFile)
            writePlayerFile(name, golden::registeredFile);
        if (unlisted == Unlisted::BrokenLink)
            QVERIFY(QFile::link(u"nowhere"_s, playersFolder + name));
        const QStringList before = entries();
        registerPlayer(fixture, name);

        const auto* shownNote = fixture.find<QLabel>(layout::registrationNote.name);
        QVERIFY(!shownNote->isHidden());
        QCOMPARE(shownNote->text(), note);
        QCOMPARE(playerFileBytes(u"Anne"_s), anne);
        QVERIFY(fixture.dialogs->errors.isEmpty());
        const auto* box = fixture.find<QLineEdit>(layout::newPlayerBox.name);
        if (note.startsWith(u"Bienvenue")) {
            QCOMPARE(playerFileBytes(name), golden::registeredFile);
            QCOMPARE(entries().size(), before.size() + 1);
            QCOMPARE(itemsOf(fixture.chooser()), (QStringList{u"Anne"_s, name}));
            QCOMPARE(fixture.chooser()->currentText(), name);
            QCOMPARE(playerName(fixture), name);
            QVERIFY(isEnabled(fixture, layout::playButton.name));
            QCOMPARE(box->text(), u"Inscrire nouveau joueur ici."_s);
        } else {
            QCOMPARE(entries(), before);
            QCOMPARE(itemsOf(fixture.chooser()), QStringList{u"Anne"_s});
            QCOMPARE(playerName(fixture), u"Anne"_s);
            QCOMPARE(box->text(), name);
        }
    }

    // Other spellings of one name are one child: the spaces around a name go, and a name that
    // differs only by case is refused; the longest name a file can have is taken whole.
    void registrationTakesOneSpellingOfAName()
    {
        WindowFixture fixture;
        const QString longest = QString(119, u'é') + u'a'; // 239 bytes
        for (const QString& name : {u" Anne "_s, u"anne"_s, u"Anne "_s, u" Anne"_s, longest})
            registerPlayer(fixture, name);
        QCOMPARE(entries().size(), 2);
        QCOMPARE(playerFileBytes(u"Anne"_s), golden::registeredFile);
        QCOMPARE(playerFileBytes(longest), golden::registeredFile);
        QCOMPARE(playerName(fixture), longest);
    }

    // Registering chooses the new player: the series that follow are theirs.
    void registeringChoosesTheNewPlayerAndRecordsIntoTheirFile()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        registerAndChoose(fixture, u"Marie"_s);
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);
        QCOMPARE(playerFileBytes(u"Marie"_s).size(), 23);

        registerPlayer(fixture, u"Zoé"_s);
        QCOMPARE(itemsOf(fixture.chooser()), (QStringList{u"Marie"_s, u"Zoé"_s}));
        QCOMPARE(fixture.chooser()->currentText(), u"Zoé"_s);
        QCOMPARE(playerName(fixture), u"Zoé"_s);
        QCOMPARE(window.windowTitle(), captionFor(u"Zoé"_s, 1));
        QCOMPARE(shownFile(fixture),
                 QStringList{u"Pas encore de série : appuie sur « Jouer » !"_s});
        QVERIFY(isEnabled(fixture, layout::playButton.name));

        // Two series played on, Zoé chosen again after "Autre joueur": both land in Zoé's file,
        // none in Marie's nor in a file of the prompt.
        for (int series = 0; series < 2; ++series) {
            if (series > 0) {
                click(fixture, layout::otherPlayerButton.name);
                choosePlayer(fixture, u"Zoé"_s);
            }
            startSeries(fixture);
            answerRight(fixture, 3);
            tickToTheEnd(fixture);
            QCOMPARE(playerName(fixture), u"Zoé"_s);
        }
        QCOMPARE(playerFileBytes(u"Zoé"_s),
                 (golden::recordedHead(1) + "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points.\n"
                                            "Niveau 1 - nombres 1 \xc3\xa0 17 : 3 points."));
        QCOMPARE(playerFileBytes(u"Marie"_s), golden::registeredFile);
        // Beside the files, the mark that says Zoé is played here, until the next child comes.
        QCOMPARE(entries(),
                 (QStringList{u".journal"_s, u".tikomar-play-Zoé"_s, u"Marie"_s, u"Zoé"_s}));
        click(fixture, layout::otherPlayerButton.name);
        QCOMPARE(entries(), (QStringList{u".journal"_s, u"Marie"_s, u"Zoé"_s}));
        QCOMPARE(fixture.chooser()->currentText(), u"Qui joue ?"_s);
    }

    void carriageReturnsAreReadAndWrittenBackAsLineFeeds()
    {
        WindowFixture fixture;
        writePlayerFile(u"Léa"_s, "*_*\r\n5\r\nTes r\xc3\xa9sultats :\r\nold line\r");
        choosePlayer(fixture, u"Léa"_s);
        QCOMPARE(fixture.exercise().level(), 5);
        QCOMPARE(shownFile(fixture), QStringList{u"old line"_s});
        startSeries(fixture);
        answerRight(fixture, 2);
        fixture.trigger(layout::changePlayerAction.name);
        QCOMPARE(playerFileBytes(u"Léa"_s),
                 QByteArray("Niveau atteint :\n5\nTes r\xc3\xa9sultats :\nold line\n"
                            "Niveau 5 - nombres 13 \xc3\xa0 37 : 2 points."));
    }

    void storedLevelAbove16IsShownThenPlayedAs16()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        writePlayerFile(u"Max"_s, golden::registeredAt(20));
        choosePlayer(fixture, u"Max"_s);
        QCOMPARE(window.windowTitle(), captionFor(u"Max"_s, 20));
        click(fixture, layout::playButton.name);
        QCOMPARE(fixture.exercise().level(), 16);
        QCOMPARE(window.windowTitle(), captionFor(u"Max"_s, 16));
        QCOMPARE(fixture.exercise().rulers(), (levels::PictureRange{0, 20}));
    }

    void badLevelLineShowsTheConversionErrorAndLoadsNobody_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const auto message = [](const QString& printable) {
            return u'"' + bidi::isolated(printable) + u"\" is an invalid integer"_s;
        };
        QTest::newRow("letters") << QByteArray("*_*\nabc\nx\n") << message(u"abc"_s);
        QTest::newRow("empty file") << QByteArray() << message(QString());
        QTest::newRow("one line") << QByteArray("*_*\n") << message(QString());
        QTest::newRow("NUL") << QByteArrayLiteral("*_*\n1\x00"
                                                  "2\nx\n")
                             << message(u"1␀2"_s);
        // A picture chosen as a player: its bytes, cut short, and none that a box cannot show.
        QTest::newRow("binary") << QByteArray("*_*\n\x89PNG\x1a\x00\x01\xff", 12) +
                                       QByteArray("0123456789").repeated(500) + "\nx\n"
                                << message(u"�PNG␚␀␁ÿ01234567890123456789012345678901…"_s);
    }

    // Typed, the name of a broken file says why in the panel, naming the file; chosen with
    // Enter, the error box says it too.
    void badLevelLineShowsTheConversionErrorAndLoadsNobody()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        WindowFixture fixture;
        registerAndChoose(fixture, u"Marie"_s);
        writePlayerFile(u"Bad"_s, content);
        choosePlayer(fixture, u"Bad"_s);
        QVERIFY(fixture.dialogs->errors.isEmpty());
        const auto* notice = fixture.find<QLabel>(layout::playerNotice.name);
        QVERIFY(!notice->isHidden());
        QCOMPARE(notice->text(),
                 u"Impossible de lire le fichier « %1 » : sa deuxième ligne "
                 u"devrait donner le niveau, en chiffres."_s.arg(shownPlayerFile(u"Bad"_s)));
        QCOMPARE(shownFile(fixture).size(), 0);
        // Marie is no longer the player, and Bad was never loaded: nobody can play.
        QVERIFY(!fixture.core().player());
        QCOMPARE(fixture.window().windowTitle(), captionWithoutPlayer(1));
        QVERIFY(!isEnabled(fixture, layout::playButton.name));

        QTest::keyClick(fixture.chooser(), Qt::Key_Return);
        fixture.waitForFolder();
        QCOMPARE(fixture.dialogs->errors, QStringList{message});
        QVERIFY(!fixture.core().player());
        QVERIFY(!notice->isHidden());
        // A name that loads takes the notice away.
        choosePlayer(fixture, u"Marie"_s);
        QVERIFY(notice->isHidden());
        QVERIFY(isEnabled(fixture, layout::playButton.name));
    }
};

QTEST_MAIN(PlayersRegistrationTest)
#include "test_players_registration.moc"
