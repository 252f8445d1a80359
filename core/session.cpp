// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/session.h"

#include "core/child_words.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSession, "tikomar.session")

Session::Session(PlayersFolder folder, QObject* parent) : QObject(parent), folder(std::move(folder))
{
    clock.setInterval(clockInterval);
    connect(&clock, &QTimer::timeout, this, &Session::tick);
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

void Session::choosePlayer(const QString& name, Naming naming)
{
    if (!current || current->name != name)
        releasePresence();
    // Nobody plays until a file has been read whole, even when reading this one fails.
    current.reset();
    elsewhere.reset();
    failedLoad.reset();
    playable = false;
    const auto announce = qScopeGuard([this] { emit playerChanged(); });
    try {
        current = folder.load(name);
    } catch (const playerfile::InvalidInteger& error) {
        failedLoad = u"Impossible de lire le fichier « %1 » : sa deuxième ligne devrait donner "
                     u"le niveau, en chiffres."_s.arg(folder.path() + name);
        if (naming == Naming::Choosing)
            emit problem(QString::fromUtf8(error.what()));
        return;
    } catch (const std::runtime_error& error) {
        failedLoad = QString::fromUtf8(error.what());
        if (naming == Naming::Choosing)
            emit problem(*failedLoad);
        return;
    }
    if (current) {
        series.setLevel(current->level);
        playable = true;
        elsewhere = presence::playedElsewhere(folder.path(), name);
        readSettings();
    }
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
    if (const std::optional<QString> reason = folder.refusalReason(name))
        return childwords::registrationRefused(*reason);
    return std::nullopt;
}

bool Session::registerPlayer(const QString& name)
{
    readSettings();
    if (classSettings.registrationClosed || !folder.canRegister(name))
        return false;
    try {
        if (const std::optional<QString> warning =
                folder.registerPlayer(name, classSettings.startingLevel))
            emit problem(*warning);
    } catch (const playerfile::FileError& error) {
        emit problem(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void Session::prepareSeries()
{
    clock.stop();
    const bool extraTime = current && classSettings.hasExtraTime(current->name);
    series.setSeriesTicks(extraTime ? classsettings::ticksWithExtraTime(Exercise::ticksPerSeries)
                                    : Exercise::ticksPerSeries);
    series.prepareSeries();
    answers = {};
    playable = false;
    if (current) {
        if (!playingSince.isValid())
            playingSince = QDateTime::currentDateTime();
        presence::claim(folder.path(), current->name, playingSince);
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
    if (!ended)
        return;
    clock.stop();
    emit seriesStopped();
    emit seriesEnded();
    recordSeries(series.raiseLevelIfEarned(), SeriesEnd::Full);
}

void Session::changePlayer()
{
    clock.stop();
    series.interrupt();
    emit seriesStopped();
    recordSeries(series.raiseLevelIfEarned(), SeriesEnd::ChangePlayer);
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

std::optional<QString> Session::recordBeforeLeaving()
{
    const std::optional<QString> failure = writeBeforeLeaving();
    if (!failure)
        return std::nullopt;
    return *failure + u"\n\nSi vous quittez Tikomar maintenant, %1 série(s) non enregistrée(s) "
                      u"seront perdues."_s.arg(unsavedSeries());
}

Session::Ending Session::recordBeforeEnding(std::chrono::milliseconds bound)
{
    blockSignals(true);
    auto failure = std::make_shared<std::optional<QString>>();
    QThread* recording = QThread::create([this, failure] { *failure = writeBeforeLeaving(); });
    recording->start();
    if (!recording->wait(QDeadlineTimer(bound)))
        return {false, u"Tikomar devait s'arrêter : le dossier des joueurs « %1 » n'a pas répondu "
                       u"dans les %2 secondes laissées pour enregistrer les séries."_s.arg(
                           folder.path(), QString::number(bound.count() / 1000.0))};
    delete recording;
    blockSignals(false);
    if (!*failure)
        return {};
    return {true, **failure + u"\n\nTikomar s'arrête : %1 série(s) non enregistrée(s) sont "
                              u"perdues."_s.arg(unsavedSeries())};
}

std::optional<QString> Session::writeBeforeLeaving()
{
    // A series whose last tick came while its end was still shown is recorded as its end
    // records it.
    const bool ended = !series.isRecorded() && series.ticks() == series.seriesTicks();
    if (ended)
        keepSeries(series.raiseLevelIfEarned(), SeriesEnd::Full);
    else
        keepSeries(series.level(), SeriesEnd::Leaving);
    const std::optional<QString> failure = unsaved.isEmpty() ? std::nullopt : writeUnsaved();
    writeAnswers();
    return failure;
}

void Session::recordSeries(int levelPlayed, SeriesEnd end)
{
    // Series kept after a failure are tried again, even when this one has nothing to record.
    keepSeries(levelPlayed, end);
    const std::optional<QString> failure = unsaved.isEmpty() ? std::nullopt : writeUnsaved();
    writeAnswers();
    if (failure) {
        const qsizetype count = unsavedSeries();
        emit problem(*failure + u"\n\n"_s +
                     (count == 1
                          ? u"La série est gardée : Tikomar l'enregistrera avec la prochaine."_s
                          : u"Ces %1 séries sont gardées : Tikomar les enregistrera avec la "
                            u"prochaine."_s.arg(count)));
    }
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
        answersToWrite.emplace(current->name, answers);
    }
    answers = {};
    if (!result)
        return;
    result->playedAt = endedAt;
    result->ending = end;
    result->seconds = qint16(secondsOf(series.ticks()));
    Unsaved& player = unsaved[current->name];
    player.loaded = *current;
    player.level = series.level();
    player.series.append(*result);
}

std::optional<QString> Session::writeUnsaved()
{
    std::optional<QString> firstFailure;
    for (auto it = unsaved.begin(); it != unsaved.end();) {
        PlayersFolder::Recorded recorded;
        try {
            recorded = folder.record(it->loaded, it->level, it->series);
        } catch (const playerfile::FileError& error) {
            if (!firstFailure)
                firstFailure = QString::fromUtf8(error.what());
            ++it;
            continue;
        }
        it = unsaved.erase(it);
        // After the rename the file on the disk is the truth, whatever else failed.
        if (current && current->name == recorded.player.name) {
            current = recorded.player;
            series.setLevel(current->level);
            playable = true;
            presence::claim(folder.path(), current->name, playingSince);
            emit playerRecorded();
        }
        // The player file holds the series: a journal that cannot be written never stops the
        // child.
        if (recorded.journalFailure)
            tellOnce(*recorded.journalFailure);
        if (recorded.folderNotSynced)
            emit problem(*recorded.folderNotSynced);
    }
    return firstFailure;
}

void Session::writeAnswers()
{
    if (!answersToWrite)
        return;
    const auto [name, written] = *std::exchange(answersToWrite, std::nullopt);
    if (const std::optional<QString> failure = mistakes::append(folder.path(), name, written))
        tellOnce(*failure);
}

void Session::tellOnce(const QString& failure)
{
    if (failureTold)
        return;
    failureTold = true;
    qCWarning(lcSession).noquote() << failure;
}

void Session::releasePresence()
{
    if (current && playingSince.isValid())
        presence::release(folder.path(), current->name);
    playingSince = QDateTime();
}
