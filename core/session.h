// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/folder_worker.h"
#include "core/rules/exercise.h"
#include "core/storage/class_settings.h"
#include "core/storage/mistakes.h"
#include "core/storage/players_folder.h"
#include "core/storage/presence.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

// A child's session at Tikomar: who plays, the series on screen and the series clock, with the
// commands the child gives. It says what changed through its signals and never touches a widget.
// The players' files are read and written on a thread of their own, in the order the commands
// asked: a command returns at once, and what the folder answers arrives later through the
// signals. A player file that cannot be read or written never ends a command: the command goes
// on, and problem() tells why. A series that could not be recorded is kept and recorded with the
// next.
class Session : public QObject {
    Q_OBJECT

public:
    // The series clock ticks every 800 ms: 100 ticks make the 80 seconds of a series.
    static constexpr int clockInterval = 800;
    // Longer than the folder's own waits (another machine's lock, an SMB client's bursts of
    // errors): past it, the folder is said not to answer.
    static constexpr std::chrono::seconds folderSilentAfter{20};

    explicit Session(PlayersFolder folder = PlayersFolder(), QObject* parent = nullptr);
    ~Session() override;

    const PlayersFolder& players() const { return folder; }
    Exercise& exercise() { return series; }
    const Exercise& exercise() const { return series; }
    // The player whose file was loaded whole; nobody plays until then.
    const std::optional<Player>& player() const { return current; }
    // The player named last, while their file is still being read.
    const std::optional<QString>& loadingPlayer() const { return loading; }
    // Another machine that plays the player loaded, as the folder told when they were chosen.
    const std::optional<presence::Elsewhere>& playedElsewhere() const { return elsewhere; }
    // "Jouer" can prepare a series: a player was loaded since the last series was prepared.
    bool canPlay() const { return playable; }
    bool isClockRunning() const { return clock.isActive(); }
    // Series played but not yet in their player's file.
    qsizetype unsavedSeries() const;
    // The class's settings, as the players' folder last told them.
    const classsettings::Settings& settings() const { return classSettings; }
    // How the series on screen is adapted to its player, as the settings said when it was
    // prepared.
    const classsettings::Adaptations& adaptations() const { return adapted; }
    // Reads the class's settings again; settingsChanged() says when they changed.
    void readSettings();
    // The seconds a series lasts with the clock's ticks.
    static constexpr int secondsOf(int ticks) { return ticks * clockInterval / 1000; }

    // How the child named a player: typing (each edit, each completion of the chooser), or
    // choosing (a pick from the list, Enter).
    enum class Naming { Typing, Choosing };
    // The players' names as the folder holds them now, kept as the list the child chooses from.
    // A player loaded whose file is no longer among them is read again, without a box, unless
    // a series of theirs is on screen.
    QStringList readPlayerNames();
    // The chooser shows `name`: that player's file is loaded, or nobody plays when there is none;
    // nobody plays while it is read, and playerChanged() says when it was.
    // A file that cannot be read is told through problem() only when the child chose the name: a
    // box must never take the keys of a child who is typing. loadFailure() tells it either way.
    void choosePlayer(const QString& name, Naming naming = Naming::Choosing);
    // Why the player last named could not be loaded, in French, naming the file; nothing when
    // the file was loaded or when no file has that name.
    const std::optional<QString>& loadFailure() const { return failedLoad; }
    // The player last named when no file has that name any more, though the child saw it in the
    // list or it was the player loaded: the teacher renamed or retired them meanwhile. A name
    // that was never a player's is not one.
    const std::optional<QString>& playerGone() const { return gone; }
    // Why `name` cannot be registered now, in words for the child: registration closed by the
    // class's settings (read again first), or the players' folder's reason. Nothing when it can.
    std::optional<QString> registrationRefusal(const QString& name);
    // False when the name is refused or the file could not be made.
    bool registerPlayer(const QString& name);
    // The one listed player whose name `name` spells but for case, accents and spaces ("zoe"
    // for "Zoé"), when `name` is no listed player's own.
    std::optional<QString> playerSpelledAs(const QString& name) const;
    // The player the child may have meant: nobody plays, because the name last named is no
    // player's, and it spells one player's name.
    std::optional<QString> meantPlayer() const;

    // "Jouer" and "Continuer".
    void prepareSeries();
    // The start button.
    void startSeries();
    Exercise::Answer check(const QString& answer);
    // One tick of the series clock; the clock calls it, and so do tests.
    void tick();
    // "J'ai fini": the child ends a running series without a time limit, which is recorded as
    // a series that ended; nothing for a timed series.
    void finishSeries();
    // "Changer de joueur": the series stops and is recorded.
    void changePlayer();
    // The choice for the next child, after "Changer de joueur" or "Autre joueur": nobody plays,
    // and nothing is said of the child before, until the next one chooses.
    void chooseNobody();
    // "Niveau précédent" (-1) and "Niveau suivant" (+1): the series left is recorded and a new
    // one is prepared at the new level.
    void changeLevel(int step);
    // Whether changeLevel(step) would act: the class's settings allow it and the level is not at
    // its bound.
    bool canChangeLevel(int step) const;
    // Closing or quitting records the series on screen, waiting `bound` at most for the folder.
    // When some series could not be recorded in that time, the message that says so: they are
    // lost if Tikomar ends now.
    std::optional<QString> recordBeforeLeaving(std::chrono::milliseconds bound);
    // Waits for what was asked of the players' folder, and for its answers' signals, until
    // `deadline`; false when it passed first.
    bool waitForFolder(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // What recordBeforeEnding() could do in its time.
    struct Ending {
        // False when the time ran out: the recording still runs on the folder's thread, and the
        // process must end at once, without touching or destroying the session again. A rewrite
        // cut short there leaves the player file whole: its temporary file goes at the next
        // start, its lock once stale.
        bool inTime = true;
        // Why some series are not in their player's file, in French, as for problem().
        std::optional<QString> failure;
    };
    // Ending with nobody to answer (a signal, the desktop session's end): records what
    // recordBeforeLeaving() records, waiting `bound` at most for a share that does not answer.
    // Nothing is signalled meanwhile: no box may open for nobody.
    Ending recordBeforeEnding(std::chrono::milliseconds bound);

signals:
    // Another player was loaded, or nobody plays any more.
    void playerChanged();
    // The player's file was rewritten with the series and read again.
    void playerRecorded();
    void seriesPrepared();
    // A question of the running series waits for its answer.
    void questionAsked();
    // Before the next question, or before the end that this answer brings.
    void answerRight(int number);
    void answerWrong();
    void clockTicked();
    // The answer inputs lock: the clock stopped, or a command left the series.
    void seriesStopped();
    // The last tick, or the end of a series without a time limit: the series is recorded once
    // every handler of this signal has returned.
    void seriesEnded();
    // A player file could not be read or written; the French message names it and says why, and
    // what became of the series.
    void problem(const QString& message);
    // The class's settings changed: the level commands, the registration.
    void settingsChanged();

private:
    // Series of one player not yet in their file, with the player as last read and the level to
    // store.
    struct Unsaved {
        Player loaded;
        int level = 0;
        QList<SeriesResult> series;
    };
    // What the folder's thread found of a player.
    struct Loaded;
    // What it wrote of the unsaved series.
    struct Written;

    // Passes the series on screen to the player's file under `levelPlayed`, saying how it ended;
    // nothing is written without points, without a player, or twice for one series.
    void recordSeries(int levelPlayed, SeriesEnd end);
    // The series ended, by its clock or as the child decided: it is recorded.
    void endSeries();
    // How the series that ended ended.
    SeriesEnd endOfEndedSeries() const;
    // Keeps the series on screen among the unsaved ones, dated now, under the same conditions;
    // its answers are kept to be written, whatever its points.
    void keepSeries(int levelPlayed, SeriesEnd end);
    // Asks the folder's thread to write every unsaved series, then the answers beside the
    // journal (a failure there never stops the child), once the writing in progress is done.
    void writeUnsaved();
    void takeLoaded(quint64 asked, Naming naming, Loaded loaded);
    void takeWritten(const Written& written);
    // What every way out writes: the series on screen, then the unsaved ones; false when the
    // folder did not answer in time.
    bool writeBeforeLeaving(std::chrono::milliseconds bound);
    // Said once to the teacher's terminal: a journal or answers that cannot be written.
    void tellOnce(const QString& failure);
    // The folder's thread is held past folderSilentAfter: said once until it answers again.
    void watchFolder();
    void claimPresence();
    void releasePresence();

    PlayersFolder folder;
    Exercise series;
    QTimer clock;
    std::optional<Player> current;
    std::optional<QString> loading;
    QString named; // the name last chosen, player or not
    quint64 loadsAsked = 0;
    std::optional<presence::Elsewhere> elsewhere;
    std::optional<QString> failedLoad;
    std::optional<QString> gone;
    QStringList listed;                     // the names the child chooses from
    std::optional<QString> presenceClaimed; // the player this machine marks as playing here
    QDateTime playingSince;                 // since "Jouer" for the player loaded; invalid before
    QHash<QString, Unsaved> unsaved;
    std::optional<QString> writeFailure; // why the last writing left series unsaved
    classsettings::Settings classSettings;
    classsettings::Adaptations adapted;
    mistakes::SeriesAnswers answers; // of the series on screen
    QList<std::pair<QString, mistakes::SeriesAnswers>> answersToWrite;
    QElapsedTimer answerClock; // since the question on screen was asked
    QTimer folderWatch;
    bool playable = false;
    bool failureTold = false;
    bool writing = false;    // the folder's thread writes unsaved series
    bool writeAgain = false; // series were kept meanwhile
    bool leaving = false;    // the way out says what failed, not each writing
    bool silenceTold = false;
    // Last: it goes first, finishing what it was asked while the session is still whole.
    FolderWorker worker;
};
