// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/storage/failure.h"
#include "core/storage/result_line.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <optional>

// One player's file: a few lines in the players' folder, written in UTF-8 (older systems wrote
// Latin-1). This layer knows their format and reads and rewrites them; it never shows anything.
namespace playerfile {

// Every entry of the players' folder counts as a player, except Tikomar's own files there, whose
// names all start with this prefix: the temporary files of the safe rewrite (when they have a
// name at all), the recording locks and the marks of who plays where. The longest prefix leaves
// room for the longest player name within a file name's 255 bytes.
inline const QString reservedPrefix = QStringLiteral(".tikomar-");
inline const QString temporaryPrefix = QStringLiteral(".tikomar-tmp-");
inline const QString lockPrefix = QStringLiteral(".tikomar-lock-");
inline const QString presencePrefix = QStringLiteral(".tikomar-play-");
// A lock is a folder; this file within names its holder.
inline constexpr char lockMarkName[] = "qui";
// The folder of the players' journals, also reserved.
inline const QString journalFolderName = QStringLiteral(".journal");

// Far beyond any real player's file (100,000 results take 4 MB): a larger file is refused
// before it is read.
constexpr qint64 maxFileBytes = 16 * 1024 * 1024;
// Far beyond any real player's file too, whose result lines take at least 39 bytes with their
// end: within maxFileBytes, 430,000 of them at most. A file of more lines is mostly not
// Tikomar's, and going through them one by one would hold up the child and the class view.
constexpr qsizetype maxLines = 500'000;

// True for the names of Tikomar's own files in the players' folder.
bool isReservedName(const QString& name);

// A player file's path stays within 255 bytes, and "./Eleves/TALUG1/" takes 16 of them.
constexpr qsizetype maxNameBytes = 239;

// A name that can be a player's file name: not empty, neither "." nor "..", no '/' nor NUL, not
// reserved, and at most maxNameBytes in UTF-8. A longer name is refused, never cut down.
bool isUsableName(const QString& name);

// The series' lines come after the marker line, the level and the results heading.
constexpr qsizetype firstResultLine = 3;

// Calls `take` with each line of `bytes`, in order. A line ends at LF, CRLF or a lone CR, and
// the end is not part of it; a last line without an end still counts, and an end at the very
// end adds no empty line.
template <typename Take> void forEachLine(QByteArrayView bytes, Take take)
{
    // Line feeds are looked for with memchr, and carriage returns only within each line: a
    // school's folder holds two million lines, nearly all ended by a lone line feed.
    const char* const all = bytes.data();
    const qsizetype size = bytes.size();
    const auto next = [all](char c, qsizetype from, qsizetype to) {
        const void* found = std::memchr(all + from, c, size_t(to - from));
        return found ? static_cast<const char*>(found) - all : to;
    };
    qsizetype start = 0;
    while (start < size) {
        // An empty line ended by a line feed needs no search: a file of them is read at once.
        if (all[start] == '\n') {
            take(bytes.sliced(start++, 0));
            continue;
        }
        const qsizetype feed = next('\n', start, size);
        // A carriage return ends a line by itself, or with the line feed right after it.
        qsizetype ret = next('\r', start, feed);
        while (ret < feed && ret + 1 != feed) {
            take(bytes.sliced(start, ret - start));
            start = ret + 1;
            ret = next('\r', start, feed);
        }
        take(bytes.sliced(start, (ret < feed ? ret : feed) - start));
        start = feed + 1;
    }
}

// The lines of a file, as forEachLine() cuts them, kept in the file's own bytes, which copies
// share. Only the lines that are not empty take room beside the bytes, 12 bytes each: 100,000
// results cost one allocation more, and a file of line ends costs its bytes alone. The bytes
// stay within 4 GiB, far beyond any file Tikomar reads.
class Lines {
public:
    Lines() = default;
    explicit Lines(QByteArray bytes);

    qsizetype size() const { return lineCount; }
    QByteArrayView at(qsizetype i) const;
    // Empty when there is no such line.
    QByteArrayView value(qsizetype i) const
    {
        return i >= 0 && i < lineCount ? at(i) : QByteArrayView();
    }
    const QByteArray& bytes() const { return allBytes; }

    // A new file: `head`, each of its lines ended by a line feed, in place of the first
    // `replaced` lines; the lines after them, each ended by a line feed; then `tail`. Only the
    // lines of `head` and `tail` are looked for: the kept ones are found where they were, and
    // their bytes copied at once when their ends are line feeds already.
    Lines rewritten(QByteArrayView head, qsizetype replaced, QByteArrayView tail) const;

private:
    // A line that is not empty: its index among all the lines, and where its bytes are.
    struct Filled {
        quint32 line;
        quint32 start;
        quint32 size;
    };
    // Counts the lines of the bytes from `from` on, where a line starts.
    void indexFrom(qsizetype from);

    QByteArray allBytes; // never changed, so that every copy finds its lines where they were
    QList<Filled> filledLines;
    qsizetype lineCount = 0;
};

// A line's text: UTF-8 where the bytes are valid UTF-8, Latin-1 otherwise.
QString decodeLine(QByteArrayView line);

// The text that shows a line: decoded, printable, and cut with "…" when it is too long for any
// screen.
QString shownLine(QByteArrayView line);

// The level on line 2 of a file: an optional sign and decimal digits, within the range of int.
// Anything else, spaces included, fails with storage::invalidLevel, and the message is the line
// excerpt in double quotes followed by " is an invalid integer".
storage::Result<int> parseLevel(const QString& line);

// The bytes of a newly registered player's file: a marker line, the level, the results heading.
QByteArray createdContent(const QString& levelText);

// A rewritten file: the reached-level heading, the level, the old file's lines from the third
// on, byte for byte, each ended by a line feed, then the new result lines, the last without a
// line end.
Lines rewrittenContent(int level, const Lines& old, const QStringList& resultLines);

// The French words for a system error number.
QString systemReason(int error);

// True when `path` names what the players' list shows as a player: anything but a folder (or a
// link to one). A FIFO or a device is a player file that cannot be read, and says so when loaded.
bool isPlayerFile(const QString& path);

// What tells one version of a file from another, as its server gives it: a player's file only
// grows with each recording, and is replaced whole.
struct FileStamp {
    qint64 size = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// A file's lines and the stamp of the version they were read from, both from one open.
struct StampedLines {
    Lines lines;
    FileStamp stamp;
};

// The lines of a player file. Fails, naming `path`, when it cannot be read, is not a regular file
// (a FIFO or a device is never opened in a way that could wait), is larger than maxFileBytes or
// has more than maxLines lines. A file that vanishes for a moment, as another machine renames its
// new version into place on a shared folder, is tried again briefly before it is called missing.
storage::Result<StampedLines> readStampedLines(const QString& path);
storage::Result<Lines> readLines(const QString& path);
// The same, but nothing when the file is missing for good, and any number of lines: a recording
// keeps a file that grew past maxLines.
storage::Result<std::optional<StampedLines>> readStampedLinesIfPresent(const QString& path);

// The system has no error number for "not a regular file": this one, unused by files otherwise,
// stands for it, and systemReason() words it.
constexpr int notRegularFile = EMEDIUMTYPE;

// What opening a file does with a symbolic link in its place.
enum class Links {
    Follow,       // anywhere: a file the teacher chose
    WithinFolder, // only to what lies in the file's own folder: a player's entry (EXDEV otherwise)
    Refuse,       // never (ELOOP): Tikomar's own files
};
struct OpenOptions {
    Links links = Links::WithinFolder;
    bool retryVanished = true; // for files that another machine renames into place
};
// Opens `path` for reading without ever waiting on a FIFO or a device: the descriptor of a
// regular file, or -1 with errno set (EISDIR for a folder, notRegularFile for anything else that
// is not a regular file). Its status is asked of the file's server, so that a share's client
// reads the whole of a file another machine has just replaced.
int openRegularFile(const QString& path, OpenOptions options = {});

// The stamp of the file at `path` now, or nothing when it cannot be opened (errno set).
std::optional<FileStamp> stampOf(const QString& path, OpenOptions options = {});

// The bytes of the regular file open as `fd`, from its start, at most `maxBytes`: nothing with
// errno set when it cannot be read, EFBIG when it is larger. A read that ends before the size the
// server gives (a share's client that cut it to an older version's size) fails with EAGAIN.
// `stamp`, when given, takes the stamp of the version read.
std::optional<QByteArray> readWhole(int fd, qint64 maxBytes, FileStamp* stamp = nullptr);

} // namespace playerfile
