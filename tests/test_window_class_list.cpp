// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class as the teacher's program changes it in the players' folder while Tikomar runs: the
// chooser's list is read again each time the player choice shows and each time the list opens,
// what the child typed or picked stays, and a child whose file went away meanwhile is told to ask
// the teacher.

#include "core/class/roster.h"
#include "tests/golden_files.h"
#include "tests/keyboard_fixture.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// What the teacher does to the class in the class view.
enum class Change { Import, Rename, Retire };

// How the child comes to see the list again.
enum class SeenAgain { ListOpened, PlayerChanged, OtherPlayerAfterAnEnd };

// How the child comes to a name, and what the teacher did to Léa before.
enum class Naming {
    PickedFromAListOpenBeforeARename,
    TypedAfterARetirement,
    LoadedThenRenamedThenListOpened,
    PlayedThenRetiredThenPlayerChanged,
    TypedAfterARetirementAndTheListOpened,
    TypedAsFarAsANameOfNobody,
};

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(SeenAgain)
Q_DECLARE_METATYPE(Naming)

namespace {

void checkMade(const roster::Change& change)
{
    QVERIFY2(change.made, qPrintable(change.message));
}

void importName(const QString& name)
{
    const roster::Import import = roster::importNames(playersFolder, namelist::read(name.toUtf8()));
    QCOMPARE(import.names.size(), 1);
    QCOMPARE(import.names.first().outcome, roster::ImportedName::Outcome::Added);
}

// Léa and Hugo in the class, the window up and its list read.
void openWithLeaAndHugo(WindowFixture& fixture)
{
    writePlayerFile(u"Léa"_s, golden::registeredFile);
    writePlayerFile(u"Hugo"_s, golden::registeredFile);
    showActive(fixture.window());
    QCOMPARE(itemsOf(fixture.chooser()), (QStringList{u"Hugo"_s, u"Léa"_s}));
}

void closeList(const WindowFixture& fixture)
{
    QAbstractItemView* list = fixture.chooser()->view();
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
}

} // namespace

class WindowClassListTest : public QObject {
    Q_OBJECT

private slots:
    void theListFollowsTheClass_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<SeenAgain>("seenAgain");
        QTest::addColumn<QStringList>("listed");
        // Each change moves Léa to another row.
        const QList<std::tuple<const char*, Change, QStringList>> changes = {
            {"Anne imported", Change::Import, {u"Anne"_s, u"Hugo"_s, u"Léa"_s}},
            {"Hugo renamed Zacharie", Change::Rename, {u"Léa"_s, u"Zacharie"_s}},
            {"Hugo retired", Change::Retire, {u"Léa"_s}}};
        const QList<std::pair<const char*, SeenAgain>> ways = {
            {"the list opens", SeenAgain::ListOpened},
            {"Changer de joueur", SeenAgain::PlayerChanged},
            {"Autre joueur after an end", SeenAgain::OtherPlayerAfterAnEnd}};
        for (const auto& [changeName, change, listed] : changes) {
            for (const auto& [wayName, seenAgain] : ways)
                QTest::addRow("%s, %s", changeName, wayName) << change << seenAgain << listed;
        }
    }

    // Léa picked from the list, the teacher changes the class, from her series or while the
    // list is closed: the next list the child sees holds the class as it is now, with Léa still
    // shown and picked (after a change of player, the next child finds an empty choice), and Léa
    // plays as before.
    void theListFollowsTheClass()
    {
        QFETCH(Change, change);
        QFETCH(SeenAgain, seenAgain);
        QFETCH(QStringList, listed);
        WindowFixture fixture;
        openWithLeaAndHugo(fixture);
        pickFromList(fixture, u"Léa"_s);
        if (seenAgain != SeenAgain::ListOpened)
            click(fixture, layout::playButton.name);

        switch (change) {
        case Change::Import:
            importName(u"Anne"_s);
            break;
        case Change::Rename:
            checkMade(roster::rename(playersFolder, u"Hugo"_s, u"Zacharie"_s));
            break;
        case Change::Retire:
            checkMade(roster::retire(playersFolder, u"Hugo"_s));
            break;
        }
        switch (seenAgain) {
        case SeenAgain::ListOpened:
            openList(fixture);
            break;
        case SeenAgain::PlayerChanged:
            fixture.trigger(layout::changePlayerAction.name);
            break;
        case SeenAgain::OtherPlayerAfterAnEnd:
            click(fixture, layout::startButton.name);
            tickToTheEnd(fixture);
            click(fixture, layout::otherPlayerButton.name);
            break;
        }
        QVERIFY(isShown(fixture, layout::playerPanel.name));
        QComboBox* chooser = fixture.chooser();
        QCOMPARE(itemsOf(chooser), listed);
        if (seenAgain == SeenAgain::ListOpened) {
            QCOMPARE(chooser->currentText(), u"Léa"_s);
            QCOMPARE(chooser->itemText(chooser->currentIndex()), u"Léa"_s);
            QCOMPARE(itemsOf(chooser->view()), listed);
            QCOMPARE(chooser->view()->currentIndex().row(), listed.indexOf(u"Léa"_s));
            pickFromOpenList(fixture, u"Léa"_s);
        } else {
            QCOMPARE(chooser->currentText(), u"Qui joue ?"_s);
            QCOMPARE(chooser->currentIndex(), -1);
            pickFromList(fixture, u"Léa"_s);
        }
        QCOMPARE(playerName(fixture), u"Léa"_s);
        QVERIFY(isEnabled(fixture, layout::playButton.name));
        QVERIFY(fixture.find<QLabel>(layout::playerNotice.name)->isHidden());
    }

    // The list opens as the child types: "Ma", its completion dropped, stays in the box.
    void whatTheChildTypedStaysAsTheListIsReadAgain()
    {
        WindowFixture fixture;
        QLineEdit* box = typeMaOverLeo(fixture);
        press(Qt::Key_Delete);
        QCOMPARE(box->text(), u"Ma"_s);
        importName(u"Anne"_s);
        openList(fixture);
        QCOMPARE(itemsOf(fixture.chooser()), (QStringList{u"Anne"_s, u"Léo"_s, u"Marie"_s}));
        QCOMPARE(box->text(), u"Ma"_s);
        closeList(fixture);
        QCOMPARE(box->text(), u"Ma"_s);
        QVERIFY(!fixture.core().player());
        QVERIFY(fixture.find<QLabel>(layout::playerNotice.name)->isHidden());
    }

    void aChildGoneFromTheClassIsToldSo_data()
    {
        QTest::addColumn<Naming>("naming");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("told");
        QTest::newRow("picked from a list open before a rename")
            << Naming::PickedFromAListOpenBeforeARename << u"Léa"_s << true;
        QTest::newRow("typed after a retirement, from the list seen before")
            << Naming::TypedAfterARetirement << u"Léa"_s << true;
        QTest::newRow("loaded, renamed, then the list opens")
            << Naming::LoadedThenRenamedThenListOpened << u"Léa"_s << true;
        QTest::newRow("played, retired, then Changer de joueur: the next child is told nothing")
            << Naming::PlayedThenRetiredThenPlayerChanged << u"Qui joue ?"_s << false;
        QTest::newRow("typed after a retirement and the list read again")
            << Naming::TypedAfterARetirementAndTheListOpened << u"Léa"_s << false;
        QTest::newRow("typed as far as a name of nobody")
            << Naming::TypedAsFarAsANameOfNobody << u"Lé"_s << false;
    }

    // Léa renamed or retired by the teacher while this Tikomar still knew her: the panel says
    // she is no longer in the class's list, no box opens, and "Jouer" stays disabled. A name
    // that names nobody, and that the child never saw in the list, is only a name being typed:
    // nothing is said.
    void aChildGoneFromTheClassIsToldSo()
    {
        QFETCH(Naming, naming);
        QFETCH(QString, shown);
        QFETCH(bool, told);
        WindowFixture fixture;
        openWithLeaAndHugo(fixture);

        switch (naming) {
        case Naming::PickedFromAListOpenBeforeARename:
            openList(fixture);
            checkMade(roster::rename(playersFolder, u"Léa"_s, u"Lou"_s));
            pickFromOpenList(fixture, u"Léa"_s);
            break;
        case Naming::TypedAfterARetirement:
            checkMade(roster::retire(playersFolder, u"Léa"_s));
            choosePlayer(fixture, u"Léa"_s);
            break;
        case Naming::LoadedThenRenamedThenListOpened:
            choosePlayer(fixture, u"Léa"_s);
            QVERIFY(isEnabled(fixture, layout::playButton.name));
            checkMade(roster::rename(playersFolder, u"Léa"_s, u"Lou"_s));
            openList(fixture);
            fixture.waitForFolder();
            QCOMPARE(itemsOf(fixture.chooser()), (QStringList{u"Hugo"_s, u"Lou"_s}));
            closeList(fixture);
            break;
        case Naming::PlayedThenRetiredThenPlayerChanged:
            choosePlayer(fixture, u"Léa"_s);
            click(fixture, layout::playButton.name);
            checkMade(roster::retire(playersFolder, u"Léa"_s));
            fixture.trigger(layout::changePlayerAction.name);
            break;
        case Naming::TypedAfterARetirementAndTheListOpened:
            checkMade(roster::retire(playersFolder, u"Léa"_s));
            openList(fixture);
            closeList(fixture);
            choosePlayer(fixture, u"Léa"_s);
            break;
        case Naming::TypedAsFarAsANameOfNobody:
            checkMade(roster::rename(playersFolder, u"Léa"_s, u"Lou"_s));
            choosePlayer(fixture, u"Lé"_s);
            break;
        }

        QCOMPARE(fixture.chooser()->currentText(), shown);
        const auto* notice = fixture.find<QLabel>(layout::playerNotice.name);
        if (told) {
            QVERIFY(!notice->isHidden());
            QCOMPARE(notice->text(), u"Léa n'est plus dans la liste de la classe : demande au "
                                     u"maître ou à la maîtresse."_s);
        } else {
            QVERIFY(notice->isHidden());
        }
        QVERIFY(!fixture.core().player());
        QVERIFY(!isEnabled(fixture, layout::playButton.name));
        QCOMPARE(shownFile(fixture), QStringList());
        QCOMPARE(fixture.window().windowTitle(), captionWithoutPlayer(1));
        QVERIFY(fixture.dialogs->errors.isEmpty());
    }
};

QTEST_MAIN(WindowClassListTest)
#include "test_window_class_list.moc"
