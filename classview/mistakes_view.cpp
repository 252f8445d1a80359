// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classview/mistakes_view.h"

#include "classview/ruler_example.h"
#include "core/rules/french_words.h"
#include "core/storage/bidi.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// Shows what one child and the whole class misread over a chosen period. Answers are read on a
// pool of one thread and come back through two future watchers, whose handlers store the result,
// clear the pending flag, repaint and emit answersShown. The child's path runs from setChild
// through childAnswers to showChild, the class's from setClass or a change of period through
// readClass and classAnswers to showClass. Both show functions fill a summary first, because the
// texts are built from it. Everything but the reading itself stays on the window's thread.
constexpr int secondsPerHour = 60 * 60;
constexpr int secondsPerDay = 24 * secondsPerHour;

// "43 (3 fois), 17 (2 fois)", or a dash.
QString misreadText(const mistakes::Summary& summary)
{
    QStringList numbers;
    // A number misread once stands alone: {43, 3} and {17, 1} give "43 (3 fois), 17".
    for (const auto& [number, times] : summary.mostMisread)
        numbers.append(times == 1 ? QString::number(number)
                                  : u"%1 (%2 fois)"_s.arg(number).arg(times));
    return numbers.isEmpty() ? u"—"_s : numbers.join(u", "_s);
}

// "1 erreur", "6 erreurs".
QString mistakeCount(int count)
{
    return french::count(count, u"erreur");
}

QString percent(double share)
{
    // Adding a half before the cut to int rounds to the nearest whole: 0.125 gives 12.5, then 13.
    // Each share is rounded by itself, so three equal thirds show 33 % each and add up to 99.
    return u"%1 %"_s.arg(int(share * 100.0 + 0.5));
}

} // namespace

MistakesView::MistakesView(QWidget* parent) : QWidget(parent)
{
    period = new QComboBox;
    // The order must follow the enum Period: setPeriod and periodStart take the index of an entry
    // for its value.
    period->addItems({u"Depuis le début"_s, u"Les 30 derniers jours"_s, u"Les 7 derniers jours"_s});
    period->setAccessibleName(u"Période des erreurs"_s);
    title = new QLabel;
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText); // names and paths as written
    kinds = new QTableWidget(mistakes::kindCount, 3);
    kinds->setHorizontalHeaderLabels({u"Genre d'erreur"_s, u"Nombre"_s, u"Part"_s});
    kinds->verticalHeader()->hide();
    kinds->setWordWrap(false);
    kinds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kinds->setSelectionMode(QAbstractItemView::NoSelection);
    kinds->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    kinds->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    kinds->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The row number is the Kind's value. The items are made once, here, and showChild only
    // changes their text and font, so they must exist before its first call at the end of this
    // constructor.
    for (int k = 0; k < mistakes::kindCount; ++k) {
        kinds->setItem(k, 0, new QTableWidgetItem(mistakes::kindName(mistakes::Kind(k))));
        for (int column : {1, 2}) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            kinds->setItem(k, column, item);
        }
    }
    // Five rows, always all in sight: the table never scrolls.
    kinds->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    kinds->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kinds->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured once the rows are filled and set to fit their contents, since the length of the
    // vertical header is the sum of the row heights. The frame counts twice, above and below.
    kinds->setFixedHeight(kinds->horizontalHeader()->sizeHint().height() +
                          kinds->verticalHeader()->length() + 2 * kinds->frameWidth());
    misread = new QLabel;
    misread->setWordWrap(true);
    ruler = new RulerExample;
    classLine = new QLabel;
    classLine->setWordWrap(true);

    // The widgets were made without a parent; adding them to this layout makes them children of
    // the view, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addWidget(title);
    layout->addWidget(kinds);
    layout->addWidget(misread);
    layout->addWidget(ruler);
    layout->addWidget(classLine);
    layout->addStretch();
    // With one thread the readings run one after the other, so a child's reading waits for a class
    // reading already under way.
    readingThread.setMaxThreadCount(1);
    // Connected before any future is set, so that no end of a reading can be missed. The watcher
    // follows only the last future it was given: when this runs, the result is that of the child
    // now named in childName, even if another was chosen shortly before.
    connect(&childReading, &QFutureWatcher<classrecords::ChildAnswers>::finished, this, [this] {
        childAnswers = childReading.result();
        answersOf = childName;
        childPending = false;
        showChild();
        emit answersShown();
    });
    connect(&classReading, &QFutureWatcher<classrecords::ClassAnswers>::finished, this, [this] {
        classAnswers = classReading.result();
        classPending = false;
        showClass();
        emit answersShown();
    });
    // Connected after the entries were added, as filling the box changes its index too. The class
    // is read again for the new period, while the child's answers are in memory already and are
    // only summed up afresh.
    connect(period, &QComboBox::currentIndexChanged, this, [this] {
        readClass();
        showChild();
    });
    // Nothing has been read yet: these two calls put the texts for an empty class and for no child
    // in place.
    showClass();
    showChild();
}

MistakesView::~MistakesView()
{
    // The readings hold copies only, but the program must not end under them.
    readingThread.waitForDone();
}

void MistakesView::setClass(const QList<classrecords::ChildRecord>& read)
{
    children = read;
    readClass();
}

void MistakesView::readClass()
{
    // The thread works on copies taken here, so the members may change while it reads. The earlier
    // tallies go along for tallyAnswers to build on; they are those last received, not those of a
    // reading still waiting. Setting a new future does not stop the one before, but its result is
    // no longer received.
    classPending = true;
    classReading.setFuture(QtConcurrent::run(
        &readingThread, [children = children, from = periodStart(), previous = classAnswers] {
            return classrecords::tallyAnswers(children, from, previous);
        }));
}

void MistakesView::setChild(const classrecords::ChildRecord* child)
{
    // Another child's answers are never shown under this one's name, even for a moment.
    childName = child ? child->name : QString();
    // Choosing the same child again keeps the answers on show while they are read anew.
    if (answersOf != childName) {
        childAnswers = {};
        answersOf.clear();
    }
    showChild();
    childPending = true;
    // Without a child a finished future takes the same way through the watcher, so childPending is
    // cleared and answersShown emitted in this case too.
    if (child)
        childReading.setFuture(QtConcurrent::run(
            &readingThread, [child = *child] { return classrecords::readAnswers(child); }));
    else
        childReading.setFuture(QtFuture::makeReadyFuture(classrecords::ChildAnswers()));
}

void MistakesView::setPeriod(Period chosen)
{
    // The change of index starts the new reading; choosing the period already set changes nothing
    // and reads nothing.
    period->setCurrentIndex(int(chosen));
}

Moment MistakesView::periodStart() const
{
    const int days = period->currentIndex() == int(Period::LastMonth)  ? 30
                     : period->currentIndex() == int(Period::LastWeek) ? 7
                                                                       : 0;
    if (days == 0)
        return {};
    // On the hour: the class's tallies of the period are kept while it lasts.
    const Moment now = Moment::now();
    // The start is cut down to a full hour, so calls within the same hour give the same value.
    // With now at 1000000 and 7 days, 395200 is left; its remainder by 3600 is 2800, and the start
    // is 392400.
    const qint64 start = now.toSecsSinceEpoch() - qint64(days) * secondsPerDay;
    return {start - start % secondsPerHour, now.offsetFromUtc()};
}

QString MistakesView::childText() const
{
    // The cases go in order: no child, answers still being read, none in the period, then the full
    // sentence.
    if (childName.isEmpty())
        return u"Choisissez un élève pour voir ses erreurs."_s;
    const QString name = bidi::isolated(childName);
    if (answersOf != childName)
        return u"Lecture des réponses %1…"_s.arg(french::ofName(name));
    // What could not be read is said below what was.
    const QString unread = childAnswers.problems.isEmpty()
                               ? QString()
                               : u"\n"_s + bidi::isolated(childAnswers.problems.join(u"\n"_s));
    const int answered = forChild.wrong + forChild.right;
    if (answered == 0)
        return u"Aucune réponse %1 n'est gardée pour cette période."_s.arg(french::ofName(name)) +
               unread;
    // The four texts are put in by one call, so a "%2" inside a name stays as it is. The unread
    // part is added outside for the same reason.
    return u"%1 : %2 sur %3. %4"_s.arg(name, mistakeCount(forChild.wrong),
                                       french::count(answered, u"réponse"),
                                       mistakes::dominantSentence(forChild, name)) +
           unread;
}

QString MistakesView::classText() const
{
    const std::optional<mistakes::Kind> kind = forClass.dominant();
    if (!kind)
        return u"Dans la classe : aucune erreur gardée pour cette période."_s;
    // There are mistakes, but the commonest kind is not a usual one: its share is given without
    // its name.
    if (!forClass.usualDominant())
        return u"Dans la classe : %1, le plus souvent différentes des erreurs habituelles de "
               u"lecture d'une graduation (%2) ; nombres les plus mal lus : %3."_s.arg(
                   mistakeCount(forClass.wrong), percent(forClass.share(*kind)),
                   misreadText(forClass));
    return u"Dans la classe : %1, le plus souvent « %2 » (%3) ; nombres les plus mal lus : %4."_s
        .arg(mistakeCount(forClass.wrong), mistakes::kindName(*kind),
             percent(forClass.share(*kind)), misreadText(forClass));
}

// The class's figures change with the folders and the period only, not with the child chosen.
void MistakesView::showClass()
{
    forClass = classAnswers.summary();
    classLine->setText(classText());
}

void MistakesView::showChild()
{
    // The answers held are not limited to a period, so its start is applied here at each showing.
    // This comes first, as childText reads forChild.
    forChild = mistakes::summarize(childAnswers.series, periodStart());
    title->setText(childText());
    for (int k = 0; k < mistakes::kindCount; ++k) {
        const mistakes::Kind kind = mistakes::Kind(k);
        kinds->item(k, 1)->setText(QString::number(forChild.byKind[k]));
        kinds->item(k, 2)->setText(forChild.wrong ? percent(forChild.share(kind)) : QString());
        QFont font = kinds->item(k, 0)->font();
        // Set for each row, so the bold of the former child goes away. An empty usualDominant
        // equals no kind and leaves all rows plain.
        font.setBold(forChild.usualDominant() == kind);
        kinds->item(k, 0)->setFont(font);
    }
    misread->setText(u"Nombres les plus mal lus : %1"_s.arg(misreadText(forChild)));
    const std::optional<mistakes::Kind> dominant = forChild.usualDominant();
    ruler->setMistake(dominant ? forChild.example[int(*dominant)] : std::nullopt);
    ruler->setVisible(dominant.has_value());
    ruler->setToolTip(dominant ? u"Une erreur « %1 », telle que l'élève l'a vue."_s.arg(
                                     mistakes::kindName(*dominant))
                               : QString());
}
