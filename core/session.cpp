// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/session.h"

#include "core/rules/child_words.h"
#include "core/storage/shown.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSession, "tikomar.session")

struct Session::Loaded {
    std::optional<Player> player;
    std::optional<presence::Elsewhere> elsewhere;
    std::optional<QString> failure; // for the panel
    std::optional<QString> told;    // for the box
    std::optional<QString> gone;    // a player's name that no file has any more
};

struct Session::Written {
    QHash<QString, qsizetype> recorded; // series written, per player
    QList<PlayersFolder::Recorded> players;
    std::optional<QString> firstFailure;
    std::optional<QString> answersFailure;
};

namespace {

// A word for the child when the folder's thread no longer answers.
QString folderSilent(const QString& path)
{
    return u"Le dossier des joueurs « %1 » ne répond plus : Tikomar garde les séries et les "
           u"enregistrera dès qu'il répondra."_s.arg(shown::path(path));
}

} // namespace

Session::Session(PlayersFolder folder, QObject* parent) : QObject(parent), folder(std::move(folder))
{
    clock.setInterval(clockInterval);
    connect(&clock, &QTimer::timeout, this, &Session::tick);
    folderWatch.setInterval(std::chrono::seconds(1));
    connect(&folderWatch, &QTimer::timeout, this, &Session::watchFolder);
}

Session::~Session()
{
    releasePresence();
}

qsizetype Session::unsavedSeries() const
{
    qsizetype count = 0;
    for (const Unsaved& player : unsaved)
        count += player.series.size();
    return count;
}

QStringList Session::readPlayerNames()
{
    listed = folder.playerNames();
    // Renamed or retired by the teacher since it was loaded: its file is read again, and found
    // gone. It is no choice of the child's, so no box. A series on screen keeps its player.
    const Exercise::Phase phase = series.phase();
    const bool seriesShown =
        phase == Exercise::Phase::Demonstration || phase == Exercise::Phase::Running;
    if (current && !seriesShown && !listed.contains(current->name))
        choosePlayer(current->name, Naming::Typing);
    return listed;
}

void Session::choosePlayer(const QString& name, Naming naming)
{
    if (presenceClaimed != name)
        releasePresence();
    // Only a name the child saw in the list, or the player loaded, can have gone: a name being
    // typed may name nobody yet.
    const bool wasPlayer = listed.contains(name) || (current && current->name == name);
    loading = name;
    named = name;
    // Nobody plays until a file has been read whole, even when reading this one fails. The
    // player shown stays playable while their file is read again: the chooser names them again
    // as it loses the focus to "Jouer".
    if (!current || current->name != name) {
        current.reset();
        elsewhere.reset();
        failedLoad.reset();
        gone.reset();
        playable = false;
        emit playerChanged();
    }
    worker.run(
        [folder = folder, name, wasPlayer] {
            Loaded loaded;
            storage::Result<std::optional<Player>> read = folder.load(name);
            if (read) {
                loaded.player = std::move(*read);
                if (!loaded.player && wasPlayer)
                    loaded.gone = name;
            } else if (read.failure().error == storage::invalidLevel) {
                // The box says it as it always has; the panel says it for a child's teacher.
                loaded.failure = u"Impossible de lire le fichier « %1 » : sa deuxième ligne "
                                 u"devrait donner le niveau, en chiffres."_s.arg(
                                     shown::path(read.failure().path));
                loaded.told = read.failure().message;
            } else {
                loaded.failure = loaded.told = read.failure().message;
            }
            if (loaded.player)
                loaded.elsewhere = presence::playedElsewhere(folder.path(), name);
            return loaded;
        },
        [this, asked = ++loadsAsked, naming](Loaded loaded) {
            takeLoaded(asked, naming, std::move(loaded));
        });
    folderWatch.start();
}

void Session::takeLoaded(quint64 asked, Naming naming, Loaded loaded)
{
    // The child has named a player again since, or started playing.
    if (!loading || asked != loadsAsked)
        return;
    loading.reset();
    current = std::move(loaded.player);
    elsewhere = loaded.elsewhere;
    failedLoad = loaded.failure;
    gone = loaded.gone;
    // The player shown, read again, may have lost their file: they can no longer play.
    playable = current.has_value();
    if (current) {
        series.setLevel(current->level);
        readSettings();
    }
    emit playerChanged();
    // A box must never take the keys of a child who is typing.
    if (loaded.told && naming == Naming::Choosing)
        emit problem(*loaded.told);
}

void Session::readSettings()
{
    // A file that cannot be read gives the defaults: the class view tells the teacher why.
    const classsettings::Settings read = classsettings::read(folder.path()).settings;
    if (read == classSettings)
        return;
    classSettings = read;
    emit settingsChanged();
}

std::optional<QString> Session::registrationRefusal(const QString& name)
{
    readSettings();
    if (classSettings.registrationClosed)
        return childwords::registrationClosed();
    if (const std::optional<QString> reason = folder.refusalReason(name)) {
        using childwords::Refusal;
        // A name refused for a listed player's, or for another spelling of one, needs no
        // teacher: the child finds it in the list.
        const Refusal refusal = PlayersFolder::nameRefusal(name) ? Refusal::Name
                                : listed.contains(folder.lookalikeOf(name).value_or(name))
                                    ? Refusal::ListedPlayer
                                    : Refusal::UnlistedEntry;
        return childwords::registrationRefused(name, *reason, refusal);
    }
    return std::nullopt;
}

bool Session::registerPlayer(const QString& name)
{
    readSettings();
    if (classSettings.registrationClosed || !folder.canRegister(name))
        return false;
    const storage::Result<storage::Written> registered = folder.registerPlayer(name);
    if (!registered) {
        emit problem(registered.failure().message);
        return false;
    }
    if (registered->folderNotSynced)
        emit problem(registered->folderNotSynced->message);
    return true;
}

std::optional<QString> Session::playerSpelledAs(const QString& name) const
{
    if (listed.contains(name))
        return std::nullopt;
    const QString key = sameChildKey(name);
    std::optional<QString> spelled;
    for (const QString& player : listed) {
        if (sameChildKey(player) != key)
            continue;
        // Two players spelled alike (Anne and anne): the child must choose.
        if (spelled)
            return std::nullopt;
        spelled = player;
    }
    return spelled;
}

std::optional<QString> Session::meantPlayer() const
{
    if (current || loading || failedLoad || gone)
        return std::nullopt;
    return playerSpelledAs(named);
}

void Session::prepareSeries()
{
    clock.stop();
    adapted = current ? classSettings.adaptationsOf(current->name) : classsettings::Adaptations();
    series.setSeriesTicks(classsettings::seriesTicks(adapted.time, Exercise::ticksPerSeries));
    series.prepareSeries();
    answers = {};
    playable = false;
    // The series is played as the player was read: a reading asked since comes too late.
    loading.reset();
    if (current) {
        if (!playingSince.isValid())
            playingSince = QDateTime::currentDateTime();
        claimPresence();
    }
    emit seriesPrepared();
}

void Session::startSeries()
{
    series.startSeries();
    answerClock.start();
    if (!clock.isActive())
        clock.start();
    emit questionAsked();
}

Exercise::Answer Session::check(const QString& answer)
{
    const questions::Question asked = series.question();
    const Exercise::Answer verdict = series.check(answer);
    if (verdict == Exercise::Answer::Right) {
        constexpr qint64 millisecondsPerTenth = 100;
        answers.rightTenths.append(int(answerClock.restart() / millisecondsPerTenth));
        emit answerRight(asked.number());
        if (series.phase() == Exercise::Phase::Ended)
            endSeries();
        else
            emit questionAsked();
    } else if (verdict == Exercise::Answer::Wrong) {
        // Enter on an empty box is no reading of the ruler, and "07" for 7 is the ruler read
        // right: neither is a mistake to show the teacher.
        const int typed = answer.toInt();
        if (!answer.isEmpty() && typed != asked.number())
            answers.wrong.append(
                {asked.rulerStart, asked.number(), typed, secondsOf(series.ticks())});
        emit answerWrong();
    }
    return verdict;
}

void Session::tick()
{
    const bool ended = series.tick();
    emit clockTicked();
    if (ended)
        endSeries();
}

void Session::finishSeries()
{
    if (series.finish())
        endSeries();
}

void Session::endSeries()
{
    clock.stop();
    emit seriesStopped();
    emit seriesEnded();
    recordSeries(series.raiseLevelIfEarned(), endOfEndedSeries());
}

SeriesEnd Session::endOfEndedSeries() const
{
    if (series.isTimed())
        return SeriesEnd::Full;
    return series.score() >= levels::levelUpScore ? SeriesEnd::GoalReached : SeriesEnd::Finished;
}

void Session::changePlayer()
{
    clock.stop();
    series.interrupt();
    emit seriesStopped();
    recordSeries(series.raiseLevelIfEarned(), SeriesEnd::ChangePlayer);
}

void Session::chooseNobody()
{
    // Series being recorded keep their player: only the choice is emptied.
    releasePresence();
    current.reset();
    loading.reset();
    named.clear();
    elsewhere.reset();
    failedLoad.reset();
    gone.reset();
    playable = false;
    emit playerChanged();
}

void Session::changeLevel(int step)
{
    const int left = series.level();
    if (!canChangeLevel(step))
        return;
    series.stepLevel(step);
    emit seriesStopped();
    recordSeries(left, step < 0 ? SeriesEnd::PreviousLevel : SeriesEnd::NextLevel);
    prepareSeries();
}

bool Session::canChangeLevel(int step) const
{
    return !classSettings.levelCommandsLocked && series.canStepLevel(step);
}

std::optional<QString> Session::recordBeforeLeaving(std::chrono::milliseconds bound)
{
    const QString lost = u"\n\nSi vous quittez Tikomar maintenant, %1 série(s) non enregistrée(s) "
                         u"seront perdues."_s;
    if (!writeBeforeLeaving(bound))
        return u"L'enregistrement dans le dossier des joueurs « %1 » n'est pas fini : un autre "
               u"poste l'occupe, ou le dossier ne répond plus."_s.arg(shown::path(folder.path())) +
               lost.arg(unsavedSeries());
    if (unsaved.isEmpty())
        return std::nullopt;
    return writeFailure.value_or(QString()) + lost.arg(unsavedSeries());
}

Session::Ending Session::recordBeforeEnding(std::chrono::milliseconds bound)
{
    const QSignalBlocker quiet(this);
    if (!writeBeforeLeaving(bound))
        return {false, u"Tikomar devait s'arrêter : le dossier des joueurs « %1 » n'a pas répondu "
                       u"dans les %2 secondes laissées pour enregistrer les séries."_s.arg(
                           shown::path(folder.path()), QString::number(bound.count() / 1000.0))};
    if (unsaved.isEmpty())
        return {};
    return {true, writeFailure.value_or(QString()) +
                      u"\n\nTikomar s'arrête : %1 série(s) non enregistrée(s) sont perdues."_s.arg(
                          unsavedSeries())};
}

bool Session::writeBeforeLeaving(std::chrono::milliseconds bound)
{
    // A series whose last tick came while its end was still shown is recorded as its end
    // records it.
    const bool ended = !series.isRecorded() && series.phase() == Exercise::Phase::Ended;
    if (ended)
        keepSeries(series.raiseLevelIfEarned(), endOfEndedSeries());
    else
        keepSeries(series.level(), SeriesEnd::Leaving);
    const QScopedValueRollback<bool> quiet(leaving, true);
    writeUnsaved();
    return waitForFolder(QDeadlineTimer(bound));
}

bool Session::waitForFolder(QDeadlineTimer deadline)
{
    return worker.wait(deadline);
}

void Session::recordSeries(int levelPlayed, SeriesEnd end)
{
    keepSeries(levelPlayed, end);
    // Series kept after a failure are tried again, even when this one has nothing to record.
    writeUnsaved();
}

void Session::keepSeries(int levelPlayed, SeriesEnd end)
{
    const bool ending = !series.isRecorded() && current;
    std::optional<SeriesResult> result = ending ? series.result(levelPlayed) : std::nullopt;
    series.markRecorded();
    // Dated when it ends, even if it reaches the file only with a later series; its answers have
    // the same date, so that the teacher sees them beside it.
    const Moment endedAt = Moment::now();
    if (ending && !answers.isEmpty()) {
        answers.playedAt = endedAt;
        answers.level = levelPlayed;
        answersToWrite.append({current->name, answers});
    }
    answers = {};
    if (!result)
        return;
    result->playedAt = endedAt;
    result->ending = end;
    // A series without a time limit may be left running for hours: its length stays within
    // what the journal holds.
    result->seconds =
        qint16(std::min(secondsOf(series.ticks()), int(std::numeric_limits<qint16>::max())));
    Unsaved& player = unsaved[current->name];
    player.loaded = *current;
    player.level = series.level();
    player.series.append(*result);
}

void Session::writeUnsaved()
{
    if (writing) {
        writeAgain = true;
        return;
    }
    if (unsaved.isEmpty() && answersToWrite.isEmpty())
        return;
    writing = true;
    writeAgain = false;
    worker.run(
        [folder = folder, batch = unsaved, answers = std::exchange(answersToWrite, {})] {
            Written written;
            for (const Unsaved& player : batch) {
                storage::Result<PlayersFolder::Recorded> recorded =
                    folder.record(player.loaded, player.level, player.series);
                if (recorded) {
                    written.players.append(std::move(*recorded));
                    written.recorded.insert(player.loaded.name, player.series.size());
                } else if (!written.firstFailure) {
                    written.firstFailure = recorded.failure().message;
                }
            }
            // After the series: answers that cannot be written never keep a series waiting.
            for (const auto& [name, series] : answers) {
                if (const std::optional<storage::Failure> failure =
                        mistakes::append(folder.path(), name, series);
                    failure && !written.answersFailure)
                    written.answersFailure = failure->message;
            }
            return written;
        },
        [this](const Written& written) { takeWritten(written); });
    folderWatch.start();
}

void Session::takeWritten(const Written& written)
{
    writing = false;
    writeFailure = written.firstFailure;
    if (written.answersFailure)
        tellOnce(*written.answersFailure);
    for (const PlayersFolder::Recorded& recorded : written.players) {
        const QString& name = recorded.player.name;
        // Series kept while the folder's thread wrote stay, to be written from the file as now.
        Unsaved& player = unsaved[name];
        player.series.remove(0, written.recorded.value(name));
        player.loaded = recorded.player;
        if (player.series.isEmpty())
            unsaved.remove(name);
        // After the rename the file on the disk is the truth, whatever else failed; a series
        // begun meanwhile keeps its own level.
        if (current && current->name == name) {
            current = recorded.player;
            if (series.isRecorded()) {
                series.setLevel(current->level);
                playable = true;
            }
            if (presenceClaimed == name)
                claimPresence();
            emit playerRecorded();
        }
        // The player file holds the series: a journal that cannot be written never stops the
        // child.
        if (recorded.journalFailure)
            tellOnce(recorded.journalFailure->message);
        if (recorded.folderNotSynced)
            emit problem(recorded.folderNotSynced->message);
    }
    if (writeAgain) {
        writeUnsaved();
    } else if (written.firstFailure && !leaving) {
        const qsizetype count = unsavedSeries();
        emit problem(*written.firstFailure + u"\n\n"_s +
                     (count == 1
                          ? u"La série est gardée : Tikomar l'enregistrera avec la prochaine."_s
                          : u"Ces %1 séries sont gardées : Tikomar les enregistrera avec la "
                            u"prochaine."_s.arg(count)));
    }
}

void Session::tellOnce(const QString& failure)
{
    if (failureTold)
        return;
    failureTold = true;
    qCWarning(lcSession).noquote() << failure;
}

void Session::watchFolder()
{
    if (!worker.isBusy()) {
        folderWatch.stop();
        silenceTold = false;
        return;
    }
    if (silenceTold || worker.runningFor() < folderSilentAfter)
        return;
    silenceTold = true;
    emit problem(folderSilent(folder.path()));
}

void Session::claimPresence()
{
    presenceClaimed = current->name;
    worker.run([path = folder.path(), name = current->name, since = playingSince] {
        presence::claim(path, name, since);
    });
}

void Session::releasePresence()
{
    if (presenceClaimed)
        worker.run(
            [path = folder.path(), name = *presenceClaimed] { presence::release(path, name); });
    presenceClaimed.reset();
    playingSince = QDateTime();
}
