// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class list a teacher imports: the files a school has (UTF-8 or Latin-1, with a byte order
// mark or not, one name a line or a CSV whose first column holds the names) read into names, and
// those names registered with the registration's own rules, each with what became of it.

#include "core/class/name_list.h"
#include "core/class/roster.h"
#include "core/storage/players_folder.h"
#include "tests/file_helpers.h"
#include "tests/golden_files.h"
#include "tests/without_isolates.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// "line:name" for each name of a list.
QStringList listed(const namelist::NameList& list)
{
    // The line number goes with the name so that a row skipped or counted wrongly shows up, even
    // when the names themselves are right.
    QStringList names;
    for (const namelist::ListedName& entry : list.names)
        names.append(u"%1:%2"_s.arg(entry.line).arg(entry.name));
    return names;
}

QString outcomeWord(roster::ImportedName::Outcome outcome)
{
    using Outcome = roster::ImportedName::Outcome;
    // There is no default case, so a compiler can warn when an outcome is added without a word for
    // it.
    switch (outcome) {
    case Outcome::Added:
        return u"added"_s;
    case Outcome::AlreadyPlayer:
        return u"already"_s;
    case Outcome::Refused:
        return u"refused"_s;
    }
    return {};
}

// A players' folder holding Léa, a folder named old and a FIFO named Tube.
struct ClassFolder {
    // The three entries stand for the ways a name can be taken: by a player, by a folder, and by
    // something that is neither a folder nor a regular file.
    ClassFolder()
    {
        QVERIFY(writeFile(path + u"Léa"_s, golden::registeredFile));
        QVERIFY(QDir(path).mkdir(u"old"_s));
        // Opening a FIFO to read normally waits for a writer, so code that tried to read Tube as a
        // player's file could hang the test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(path + u"Tube"_s).constData(), 0644), 0);
    }

    QTemporaryDir root;
    // Must stay declared after root, since members are initialised in that order and this one uses
    // it. It ends with a slash, so a file's path is simply path + name. The folder is deleted with
    // root.
    QString path = root.path() + u"/"_s;
};

} // namespace

// Qt Test calls the function named with _data first, then runs its test once for each row. Tests
// that touch the disk make their own temporary folder, so no row sees what another wrote.
class TestClassList : public QObject {
    Q_OBJECT

private slots:
    void listFilesGiveTheirNames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("latin1");

        QTest::newRow("one a line, blank lines and spaces")
            << QByteArray("L\xc3\xa9"
                          "a\n\n   \n  No\xc3\xa9  \nDupont, Zaz\n")
            << QStringList{u"1:Léa"_s, u"4:Noé"_s, u"5:Dupont, Zaz"_s} << QString() << false;
        // The mark must not end up in the first name, CR LF counts as one line end, and the last
        // name is kept though nothing ends its line.
        QTest::newRow("byte order mark, CR LF, no last line end")
            << QByteArray("\xef\xbb\xbf\xc3\x89mile\r\nL\xc3\xa9"
                          "a")
            << QStringList{u"1:Émile"_s, u"2:Léa"_s} << QString() << false;
        QTest::newRow("lone CR") << QByteArray("Hugo\rZo\xc3\xa9\r")
                                 << QStringList{u"1:Hugo"_s, u"2:Zoé"_s} << QString() << false;
        // These bytes are not valid UTF-8, which is what makes the reader fall back. The byte 8c
        // becomes Œ, as in Windows-1252; in strict Latin-1 it would be a control character.
        QTest::newRow("Latin-1, as Windows writes it")
            << QByteArray("L\xe9"
                          "a\n\x8cnone\nNo\xeb"
                          "l\n")
            << QStringList{u"1:Léa"_s, u"2:Œnone"_s, u"3:Noël"_s} << QString() << true;
        // A first-name column gives the names.
        QTest::newRow("school export: semicolons, a header, quotes")
            << QByteArray("Nom;Pr\xc3\xa9nom;Classe\n"
                          "\"Dupont; \"\"Zaz\"\"\";Zaz;CP\n"
                          "  \"L\xc3\xa9"
                          "a\" ;L\xc3\xa9"
                          "a;CP\n"
                          ";sans nom;CP\n")
            << QStringList{u"2:Zaz"_s, u"3:Léa"_s, u"4:sans nom"_s} << u"Prénom"_s << false;
        QTest::newRow("commas, a line end in a quoted later column")
            << QByteArray(
                   "\xc3\x89l\xc3\xa8ve,Adresse\nHugo,\"1 rue Haute\n75000 Paris\"\nZo\xc3\xa9,\n")
            << QStringList{u"2:Hugo"_s, u"4:Zoé"_s} << u"Élève"_s << false;
        QTest::newRow("tabs, a header in capitals without accents")
            << QByteArray("PRENOM\tNOM\nHugo\tMartin\n") << QStringList{u"2:Hugo"_s} << u"PRENOM"_s
            << false;
        QTest::newRow("Latin-1 export with its header")
            << QByteArray("El\xe8ve;Classe\r\nNo\xe9;CE1\r\n") << QStringList{u"2:Noé"_s}
            << u"Elève"_s << true;
        QTest::newRow("a title further down is a name")
            << QByteArray("Hugo\nNom\n") << QStringList{u"1:Hugo"_s, u"2:Nom"_s} << QString()
            << false;
        QTest::newRow("empty file") << QByteArray() << QStringList() << QString() << false;
    }

    void listFilesGiveTheirNames()
    {
        // The name, header and encoding are checked together, since a wrong guess about the
        // encoding or the title can still give plausible names.
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QString, header);
        QFETCH(bool, latin1);
        const namelist::NameList list = namelist::read(bytes);
        QCOMPARE(listed(list), names);
        QCOMPARE(list.header, header);
        QCOMPARE(list.readAsLatin1, latin1);
    }

    void registrationSaysWhyItRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // empty when the name is taken

        QTest::newRow("a new name") << u"Zoé"_s << QString();
        QTest::newRow("two spaces") << u"  "_s << u"le nom est vide"_s;
        // The reason quotes the existing player, Léa, not the name typed, and wraps it in an
        // isolate so that its direction cannot disturb the sentence.
        QTest::newRow("another case of a player")
            << u"léa"_s << u"ressemble à « \u2068Léa\u2069 »"_s;
        // The limit counts UTF-8 bytes, not characters: 119 é of two bytes each and one a make
        // 239, the longest name accepted. The last row, with 120 é, makes 240 and is refused
        // although it has as many characters.
        QTest::newRow("239 bytes") << QString(119, u'é') + u'a' << QString();
        QTest::newRow("empty") << QString() << u"le nom est vide"_s;
        QTest::newRow("one space") << u" "_s << u"le nom est vide"_s;
        QTest::newRow("the chooser's prompt")
            << u"Qui joue ?"_s << u"c'est un texte de l'écran de Tikomar, pas un nom"_s;
        QTest::newRow("the box's prompt") << u"Inscrire nouveau joueur ici."_s
                                          << u"c'est un texte de l'écran de Tikomar, pas un nom"_s;
        QTest::newRow("a player") << u"Léa"_s << u"un joueur porte déjà ce nom"_s;
        QTest::newRow("a folder") << u"old"_s << u"un dossier porte déjà ce nom"_s;
        // A FIFO blocks the name as a file would, and the reason differs from the one for Léa,
        // whose file is a real player's.
        QTest::newRow("a FIFO") << u"Tube"_s << u"un fichier porte déjà ce nom"_s;
        const QString dot = u"un nom qui commence par un point est réservé aux fichiers de "
                            u"Tikomar et aux fichiers cachés"_s;
        QTest::newRow("hidden") << u".Léa"_s << dot;
        QTest::newRow("a lock") << u".tikomar-lock-Léa"_s << dot;
        QTest::newRow("the journals") << u".journal"_s << dot;
        // The leading dot is what refuses the parent folder, with the same reason as for hidden
        // files.
        QTest::newRow("parent folder") << u".."_s << dot;
        QTest::newRow("a slash") << u"a/b"_s << u"un nom ne peut pas contenir « / »"_s;
        const QString control =
            u"un nom ne peut pas contenir de caractère de contrôle (tabulation, fin de ligne…)"_s;
        QTest::newRow("a tab") << u"L\téa"_s << control;
        QTest::newRow("a line end") << u"Léa\nHugo"_s << control;
        // QString keeps a NUL inside the text, so it reaches the check instead of ending the name
        // early.
        QTest::newRow("NUL") << u"L"_s + QChar::Null << control;
        QTest::newRow("240 bytes")
            << QString(120, u'é') << u"le nom est trop long : 240 octets, 239 au plus"_s;
    }

    void registrationSaysWhyItRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const ClassFolder folder;
        const PlayersFolder players(folder.path);
        // An accepted name has no reason at all, which value_or turns into the empty text of the
        // row; canRegister must agree with it.
        QCOMPARE(players.refusalReason(name).value_or(QString()), reason);
        QCOMPARE(players.canRegister(name), reason.isEmpty());
        if (reason.isEmpty()) {
            QVERIFY(players.registerPlayer(name));
            QCOMPARE(contentOf(folder.path + name), golden::registeredFile);
        } else {
            // A refusal must leave nothing behind, so the folder is listed before and after the
            // attempt.
            const QStringList before = entriesOf(folder.path);
            QVERIFY(!players.registerPlayer(name));
            QCOMPARE(entriesOf(folder.path), before);
        }
    }

    void spellingsOfOneChildShareAKey_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case and accents") << u"Léa"_s << u"LEA"_s << true;
        QTest::newRow("spaces") << u" lea  "_s << u"Léa"_s << true;
        // Spaces are ignored inside the name as well as around it, so Marie Lou and MarieLou count
        // as one child.
        QTest::newRow("inner spaces") << u"Marie Lou"_s << u"MarieLou"_s << true;
        QTest::newRow("ligature") << u"Lætitia"_s << u"LAETITIA"_s << true;
        QTest::newRow("cedilla") << u"François"_s << u"francois"_s << true;
        QTest::newRow("another child") << u"Léa"_s << u"Léo"_s << false;
        QTest::newRow("a letter more") << u"Zoé"_s << u"Zoée"_s << false;
    }

    void spellingsOfOneChildShareAKey()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // Comparing the two answers, rather than the keys alone, lets the same line check the rows
        // where the keys must differ.
        QCOMPARE(sameChildKey(a) == sameChildKey(b), same);
    }

    // The school register's export and lists of first names and surnames: children go by their
    // first name, and children of one first name by their surname's first letters; the
    // register's classes are told, and one of them kept when asked.
    void schoolListsGiveFirstNames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("names"); // line: name
        QTest::addColumn<QStringList>("classes");
        // The bytes are Latin-1, and the trailing underscore avoids a C++ keyword. Two children
        // are called Anaïs and two Léo, and the blank third line puts every later child one line
        // further down.
        const QByteArray register_ =
            "Nom \xe9l\xe8ve;Nom d'usage \xe9l\xe8ve;Pr\xe9nom \xe9l\xe8ve;Date naissance;Sexe;"
            "Libell\xe9 classe;Niveau\r\n"
            "MARTIN;;Ana\xefs;01/02/2019;F;CP A;CP\r\n"
            "\r\n"
            "DUPONT;;Ana\xefs;03/04/2019;F;CP A;CP\r\n"
            "MOREAU;;L\xe9o;05/06/2019;M;CP A;CP\r\n"
            "MARTIN;;Hugo;01/01/2018;M;CE1 B;CE1\r\n"
            "MOREL;;L\xe9o;05/06/2019;M;CP A;CP\r\n";
        // MARTIN and DUPONT differ at the first letter, hence M. and D., while MOREAU and MOREL
        // share four letters and need a fifth: Morea. and Morel. Hugo is in the other class and is
        // left out, but both classes are still listed.
        QTest::newRow("the register's export, one class of two")
            << register_ << u"CP A"_s
            << QStringList{u"2: Anaïs M."_s, u"4: Anaïs D."_s, u"5: Léo Morea."_s,
                           u"7: Léo Morel."_s}
            << QStringList{u"CP A"_s, u"CE1 B"_s};
        // With no class asked for, Hugo comes in too. His first name is the only one of its kind,
        // so it gets no letter.
        QTest::newRow("the register's export, every class")
            << register_ << QString()
            << QStringList{u"2: Anaïs M."_s, u"4: Anaïs D."_s, u"5: Léo Morea."_s, u"6: Hugo"_s,
                           u"7: Léo Morel."_s}
            << QStringList{u"CP A"_s, u"CE1 B"_s};
        QTest::newRow("Nom;Prénom")
            << QByteArray(
                   "Nom;Pr\xc3\xa9nom\nMartin;Ana\xc3\xafs\n\nDupont;Ana\xc3\xafs\nRoy;Lou\n")
            << QString() << QStringList{u"2: Anaïs M."_s, u"4: Anaïs D."_s, u"5: Lou"_s}
            << QStringList();
        // Zoé and zoe count as the same first name, so both get a letter, yet each keeps its own
        // spelling.
        QTest::newRow("Prénom,Nom")
            << QByteArray("Pr\xc3\xa9nom,Nom\nZo\xc3\xa9,Petit\nzoe,Durand\n") << QString()
            << QStringList{u"2: Zoé P."_s, u"3: zoe D."_s} << QStringList();
        // Nom alone does not say where a surname would start, so the names stay whole; compare the
        // next row, where the title gives the order.
        QTest::newRow("one name a line, a title")
            << QByteArray("Nom\nAna\xc3\xafs Martin\nAna\xc3\xafs Dupont\n") << QString()
            << QStringList{u"2: Anaïs Martin"_s, u"3: Anaïs Dupont"_s} << QStringList();
        // Jean Paul LE GALL must be cut before LE: a cut at the last word would give G. instead of
        // L. A single word such as Lou is a first name without surname.
        QTest::newRow("Prénom Nom in one column")
            << QByteArray("Pr\xc3\xa9nom Nom\nAna\xc3\xafs Martin\nAna\xc3\xafs Dupont\n"
                          "Jean Paul LE GALL\nJean Paul ROY\nLou\n")
            << QString()
            << QStringList{u"2: Anaïs M."_s, u"3: Anaïs D."_s, u"4: Jean Paul L."_s,
                           u"5: Jean Paul R."_s, u"6: Lou"_s}
            << QStringList();
        QTest::newRow("Nom et prénom in one column")
            << QByteArray("Nom et pr\xc3\xa9nom\nMARTIN Ana\xc3\xafs\nDUPONT Ana\xc3\xafs\n")
            << QString() << QStringList{u"2: Anaïs M."_s, u"3: Anaïs D."_s} << QStringList();
        // With no title, the capitals tell the surname, here at the end of every line. Léo is the
        // only one of that name, so his surname is dropped altogether.
        QTest::newRow("surnames in capitals, no title")
            << QByteArray("Ana\xc3\xafs MARTIN\nAna\xc3\xafs DUPONT\nL\xc3\xa9o ROY\n") << QString()
            << QStringList{u"1: Anaïs M."_s, u"2: Anaïs D."_s, u"3: Léo"_s} << QStringList();
        // The capitals come last on one line and first on the next, and the third has none, so no
        // order can be drawn from them and nothing is cut.
        QTest::newRow("capitals that say nothing: names as written")
            << QByteArray("Ana\xc3\xafs MARTIN\nDUPONT Ana\xc3\xafs\nMarie Lou\n") << QString()
            << QStringList{u"1: Anaïs MARTIN"_s, u"2: DUPONT Anaïs"_s, u"3: Marie Lou"_s}
            << QStringList();
    }

    void schoolListsGiveFirstNames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, className);
        QFETCH(QStringList, names);
        QFETCH(QStringList, classes);
        const namelist::NameList list = namelist::read(bytes, className);
        QStringList got;
        for (const namelist::ListedName& name : list.names)
            got.append(u"%1: %2"_s.arg(name.line).arg(name.name));
        QCOMPARE(got, names);
        QCOMPARE(list.classes, classes);
    }

    // Where the teacher says the names are, whatever the file's titles suggested.
    void chosenColumnsGiveTheNames_data()
    {
        using Names = namelist::Columns::Names;
        // In the values below, the first number is the column of the names, counted from 0, and
        // the third that of the surnames, with -1 for none. The final flag says whether the first
        // row is a title.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<namelist::Columns>("columns");
        QTest::addColumn<QStringList>("names"); // line: name
        QTest::addColumn<QString>("header");
        const QByteArray untitled = "L\xc3\xa9"
                                    "a;Martin;CP\nL\xc3\xa9"
                                    "a;Dupont;CP\n";
        // Both children are called Léa, so the surname column is what tells them apart: M. for
        // Martin and D. for Dupont.
        QTest::newRow("first names and surnames without titles")
            << untitled << namelist::Columns{0, Names::AsWritten, 1, -1, false}
            << QStringList{u"1: Léa M."_s, u"2: Léa D."_s} << QString();
        QTest::newRow("the second column alone")
            << untitled << namelist::Columns{1, Names::AsWritten, -1, -1, false}
            << QStringList{u"1: Martin"_s, u"2: Dupont"_s} << QString();
        QTest::newRow("a first row that is a child, not a title")
            << QByteArray("Nom\nHugo\n") << namelist::Columns{}
            << QStringList{u"1: Nom"_s, u"2: Hugo"_s} << QString();
        QTest::newRow("a title the file did not name so")
            << QByteArray("Les enfants\nHugo\n")
            << namelist::Columns{0, Names::AsWritten, -1, -1, true} << QStringList{u"2: Hugo"_s}
            << u"Les enfants"_s;
        QTest::newRow("a column past a short row")
            << QByteArray("Hugo;Roy\nL\xc3\xa9"
                          "a\n")
            << namelist::Columns{1, Names::AsWritten, -1, -1, false} << QStringList{u"1: Roy"_s}
            << QString();
    }

    void chosenColumnsGiveTheNames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(namelist::Columns, columns);
        QFETCH(QStringList, names);
        QFETCH(QString, header);
        // Splitting the bytes into a table and picking the names are separate steps here, so the
        // teacher's columns replace those the reader would have guessed.
        const namelist::NameList list = namelist::namesOf(namelist::tableOf(bytes), columns);
        QStringList got;
        for (const namelist::ListedName& name : list.names)
            got.append(u"%1: %2"_s.arg(name.line).arg(name.name));
        QCOMPARE(got, names);
        QCOMPARE(list.header, header);
    }

    // A trial judges every name as the import would, and writes nothing.
    void aTrialImportWritesNothing()
    {
        const ClassFolder folder;
        const QStringList before = entriesOf(folder.path);
        // Each line meets a different case: a new name, a spelling close to Léa, a spelling close
        // to the first line, and another new name.
        const namelist::NameList list = namelist::read("Hugo\nLEA\nhugo\nZo\xc3\xa9\n");
        // The trial must run before the real import, so that both judge the same folder.
        const roster::Import trial = roster::importNames(folder.path, list, roster::Writing::Trial);
        QCOMPARE(entriesOf(folder.path), before);
        const roster::Import made = roster::importNames(folder.path, list);
        // The sizes are compared first because the loop indexes both lists by the length of one.
        QCOMPARE(trial.names.size(), made.names.size());
        for (qsizetype i = 0; i < made.names.size(); ++i) {
            QCOMPARE(trial.names[i].outcome, made.names[i].outcome);
            QCOMPARE(trial.names[i].reason, made.names[i].reason);
        }
        // hugo is refused because of Hugo, two lines above. The trial gave the same reason without
        // having written Hugo, so it has to remember the names it accepted earlier in the list.
        QCOMPARE(made.names.value(2).reason, PlayersFolder::resemblance(u"Hugo"_s));
    }

    // Each file as a school has it, imported into a folder that holds Léa, a folder named old
    // and a FIFO: what is added, already there or refused, and why, and what lands on disk.
    void importsRegisterNewNamesOnly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("outcomes"); // line, name, outcome, reason
        QTest::addColumn<QStringList>("players");  // afterwards

        // The exact Léa is already a player, while LEA only resembles her and is refused. The
        // second Hugo is refused as a repeat in the list, not reported as a player, although the
        // first has just been registered.
        QTest::newRow("one a line, duplicates and other spellings")
            << QByteArray("Hugo\n\n  Zo\xc3\xa9  \nLEA\nHugo\nZOE\nL\xc3\xa9"
                          "a\n")
            << QStringList{u"1 Hugo added"_s,
                           u"3 Zoé added"_s,
                           u"4 LEA refused ressemble à « Léa »"_s,
                           u"5 Hugo refused déjà dans la liste"_s,
                           u"6 ZOE refused ressemble à « Zoé »"_s,
                           u"7 Léa already"_s}
            << QStringList{u"Hugo"_s, u"Léa"_s, u"Tube"_s, u"Zoé"_s};
        QTest::newRow("Latin-1 with a header") << QByteArray("Pr\xe9nom\nNo\xe9\nL\xe9"
                                                             "a\nNo\xe9\n")
                                               << QStringList{u"2 Noé added"_s, u"3 Léa already"_s,
                                                              u"4 Noé refused déjà dans la liste"_s}
                                               << QStringList{u"Léa"_s, u"Noé"_s, u"Tube"_s};
        // Tube counts as already a player, unlike the folder old, which is refused and is missing
        // from the players afterwards. The last name, 120 é long, has no line end after it.
        QTest::newRow("byte order mark, names that cannot be")
            << QByteArray("\xef\xbb\xbf\xc3\x89mile\r\nold\r\nTube\r\n.cache\r\nQui joue ?\r\n") +
                   QString(120, u'é').toUtf8()
            << QStringList{u"1 Émile added"_s,
                           u"2 old refused un dossier porte déjà ce nom"_s,
                           u"3 Tube already"_s,
                           u"4 .cache refused un nom qui commence par un point est réservé aux "
                           u"fichiers de Tikomar et aux fichiers cachés"_s,
                           u"5 Qui joue ? refused c'est un texte de l'écran de Tikomar, pas un nom"_s,
                           u"6 %1 refused le nom est trop long : 240 octets, 239 au plus"_s.arg(
                               QString(120, u'é'))}
            << QStringList{u"Émile"_s, u"Léa"_s, u"Tube"_s};
        // Nom gives the names when no first-name column exists. Commas and quotes are allowed in a
        // player's name, so only the slash causes a refusal.
        QTest::newRow("CSV with quotes")
            << QByteArray("Nom,Classe\n\"Dupont, \"\"Zaz\"\"\",CP\n\"a/b\",CP\n\"L\xc3\xa9"
                          "a\",CP\n")
            << QStringList{u"2 Dupont, \"Zaz\" added"_s,
                           u"3 a/b refused un nom ne peut pas contenir « / »"_s, u"4 Léa already"_s}
            << QStringList{u"Dupont, \"Zaz\""_s, u"Léa"_s, u"Tube"_s};
    }

    void importsRegisterNewNamesOnly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, outcomes);
        QFETCH(QStringList, players);
        const ClassFolder folder;
        // Kept to show at the end that an import naming Léa again leaves her file byte for byte as
        // it was.
        const QByteArray lea = contentOf(folder.path + u"Léa"_s);
        const roster::Import import = roster::importNames(folder.path, namelist::read(bytes));
        QStringList got;
        // Passing the three texts to one arg call fills them in a single pass, so a percent sign
        // in a name is not taken for a placeholder. Trimming removes the space left when there is
        // no reason.
        for (const roster::ImportedName& name : import.names)
            got.append(
                u"%1 %2 %3 %4"_s.arg(name.listed.line)
                    .arg(name.listed.name, outcomeWord(name.outcome), withoutIsolates(name.reason))
                    .trimmed());
        QCOMPARE(got, outcomes);
        // The FIFO counts as a player, as everywhere.
        QCOMPARE(PlayersFolder(folder.path).playerNames(), players);
        // Only added names are checked on disk: each must hold exactly what an ordinary
        // registration writes.
        for (const roster::ImportedName& name : import.names) {
            if (name.outcome == roster::ImportedName::Outcome::Added)
                QCOMPARE(contentOf(folder.path + name.listed.name), golden::registeredFile);
        }
        QCOMPARE(contentOf(folder.path + u"Léa"_s), lea);
        // No lock left behind.
        for (const QString& entry : entriesOf(folder.path))
            QVERIFY2(!entry.startsWith(u".tikomar-"_s), qPrintable(entry));
    }

    // A folder that does not exist yet is made, as Tikomar makes it, and one that cannot be
    // made refuses every name with the reason.
    void importsMakeTheFolder()
    {
        QTemporaryDir root;
        // Two levels are missing, so making the last one alone would not be enough.
        const QString folder = root.path() + u"/Eleves/TALUG1"_s;
        const roster::Import made = roster::importNames(folder, namelist::read("Hugo\n"));
        QCOMPARE(made.names.value(0).outcome, roster::ImportedName::Outcome::Added);
        QCOMPARE(contentOf(folder + u"/Hugo"_s), golden::registeredFile);

        // A regular file in the middle of the path cannot hold a folder, so making it fails
        // whatever the user's rights.
        QVERIFY(writeFile(root.path() + u"/fichier"_s, ""));
        const roster::Import refused =
            roster::importNames(root.path() + u"/fichier/TALUG1"_s, namelist::read("Hugo\n"));
        QCOMPARE(refused.names.value(0).outcome, roster::ImportedName::Outcome::Refused);
        // The reason must name the path that stands in the way, so that the teacher can find it;
        // the rest of the wording is left open.
        QVERIFY2(refused.names.value(0).reason.contains(root.path() + u"/fichier"_s),
                 qPrintable(refused.names.value(0).reason));
    }
};

QTEST_GUILESS_MAIN(TestClassList)
#include "test_class_list.moc"
