// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/player_file.h"

#include "core/storage/decimal.h"
#include "core/storage/posix_file.h"
#include "core/storage/shown.h"
#include "core/storage/storage_log.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace playerfile {
namespace {

// Far more of a line than a row of the list can show.
constexpr qsizetype maxShownCharacters = 1000;
// Bytes asked of each read, and the step by which readWhole() grows its buffer.
constexpr qsizetype readChunkBytes = 64 * 1024;

// The path fills the first place and the reason the second.
const QString cannotRead = QStringLiteral("Impossible de lire le fichier « %1 » : %2.");

} // namespace

// Names the players' folder keeps for its own files. isUsableName() refuses them, so that no
// player's file can take the place of one.
bool isReservedName(const QString& name)
{
    return name.startsWith(reservedPrefix) || name == journalFolderName;
}

// The name becomes a file name as it stands: a slash or a null would change the path, and "." and
// ".." are folders. The length is counted in UTF-8 bytes, not characters: "é" counts for two.
bool isUsableName(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(QChar::Null) && !isReservedName(name) &&
           name.toUtf8().size() <= maxNameBytes;
}

Lines::Lines(QByteArray bytes) : allBytes(std::move(bytes))
{
    indexFrom(0);
}

// Indexes the bytes from `from` to the end, going on from the current lineCount. Empty lines are
// counted but get no entry, which is how at() recognizes them. Starts are measured from the
// beginning of allBytes, so an entry stays right when the buffer is reallocated.
void Lines::indexFrom(qsizetype from)
{
    // Starts and sizes are stored on 32 bits, so larger content would not fit the index.
    Q_ASSERT(allBytes.size() <= std::numeric_limits<quint32>::max());
    const char* const all = allBytes.constData();
    forEachLine(QByteArrayView(allBytes).sliced(from), [this, all](QByteArrayView line) {
        if (!line.isEmpty())
            filledLines.append(
                {quint32(lineCount), quint32(line.data() - all), quint32(line.size())});
        ++lineCount;
    });
}

// Builds head, kept lines and tail in one buffer and reuses the old index for the kept lines
// instead of scanning them again. With "a", "3", "x", an empty line and "y", replacing 2 keeps
// three lines: keptSize is 3 line feeds plus 2 bytes, for "x\n\ny\n". The head must end with a
// line feed, or its last line would run into the first one kept.
Lines Lines::rewritten(QByteArrayView head, qsizetype replaced, QByteArrayView tail) const
{
    Q_ASSERT(head.isEmpty() || head.back() == '\n');
    // The kept lines' bytes start past the end of the last line replaced.
    const QByteArrayView old(allBytes);
    qsizetype keptFrom = 0;
    for (qsizetype line = 0; line < replaced && keptFrom < old.size(); ++line) {
        const qsizetype end = std::find_if(old.begin() + keptFrom, old.end(),
                                           [](char c) { return c == '\n' || c == '\r'; }) -
                              old.begin();
        const bool crlf = old.sliced(end).startsWith("\r\n");
        // A last line without an end gives `end` equal to the size; the minimum keeps the step
        // past it within the bytes.
        keptFrom = std::min(end + (crlf ? 2 : 1), old.size());
    }
    const auto firstKept = std::lower_bound(
        filledLines.cbegin(), filledLines.cend(), replaced,
        [](const Filled& line, qsizetype index) { return qsizetype(line.line) < index; });
    // Replacing more lines than there are keeps none, rather than a negative number of them.
    const qsizetype keptCount = std::max<qsizetype>(lineCount - replaced, 0);
    qsizetype keptSize = keptCount; // a line feed each
    for (auto kept = firstKept; kept != filledLines.cend(); ++kept)
        keptSize += kept->size;

    Lines result;
    result.allBytes.reserve(head.size() + keptSize + tail.size());
    result.allBytes.append(head);
    result.indexFrom(0);
    result.filledLines.reserve(result.filledLines.size() + (filledLines.cend() - firstKept) +
                               tail.count('\n') + 1);
    const qsizetype keptStart = result.allBytes.size();
    const QByteArrayView keptBytes = old.sliced(keptFrom);
    // Ends of older systems, CRLF or a lone CR, become line feeds: each line is then copied to
    // its place among them.
    const bool endsChange = keptBytes.contains('\r');
    if (endsChange) {
        // Filled with line feeds beforehand, so that copying only the lines with bytes leaves the
        // ends and the empty lines already in place.
        result.allBytes.resize(keptStart + keptSize, '\n');
    } else {
        result.allBytes.append(keptBytes);
        // A last line saved without its line feed gets one, otherwise the tail would continue that
        // line. This also makes the size match keptSize.
        if (!keptBytes.isEmpty() && !keptBytes.endsWith('\n'))
            result.allBytes.append('\n');
    }
    Q_ASSERT(result.allBytes.size() == keptStart + keptSize);
    // A kept line comes after the kept lines before it, each with its line feed.
    const qsizetype firstLine = result.lineCount;
    qsizetype filledBytesBefore = 0;
    for (auto kept = firstKept; kept != filledLines.cend(); ++kept) {
        const qsizetype start = keptStart + (kept->line - replaced) + filledBytesBefore;
        if (endsChange)
            std::memcpy(result.allBytes.data() + start, allBytes.constData() + kept->start,
                        kept->size);
        result.filledLines.append(
            {quint32(firstLine + kept->line - replaced), quint32(start), kept->size});
        filledBytesBefore += kept->size;
    }
    result.lineCount += keptCount;
    result.allBytes.append(tail);
    // Only the tail is scanned. lineCount must already include the kept lines, since the tail's
    // numbers follow on from it.
    result.indexFrom(keptStart + keptSize);
    return result;
}

QByteArrayView Lines::at(qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < lineCount);
    // Line i comes after at most i lines that have bytes, and at least i less the empty ones:
    // without empty lines, it is looked for nowhere else than where it is.
    const qsizetype empty = lineCount - filledLines.size();
    const auto filled = std::lower_bound(
        filledLines.cbegin() + std::max<qsizetype>(i - empty, 0),
        filledLines.cbegin() + std::min(i + 1, filledLines.size()), i,
        [](const Filled& line, qsizetype index) { return qsizetype(line.line) < index; });
    if (filled == filledLines.cend() || qsizetype(filled->line) != i)
        return {};
    return QByteArrayView(allBytes).sliced(filled->start, filled->size);
}

// Text that isn't valid UTF-8 is read whole as Latin-1, where each byte is a character, so
// decoding doesn't fail. Stateless makes a character cut off at the end of the line count as an
// error, and ConvertInitialBom keeps a leading byte order mark in the text.
QString decodeLine(QByteArrayView line)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

QString shownLine(QByteArrayView line)
{
    return shown::printable(decodeLine(line), maxShownCharacters);
}

storage::Result<int> parseLevel(const QString& line)
{
    // A level line may also carry a plus sign, which results and journals never do.
    const bool plus = line.startsWith(u'+');
    const QStringView rest = QStringView(line).sliced(plus ? 1 : 0);
    // "+5" is read as 5, but "+-5" is refused here: once the plus is removed, the parser would see
    // only "-5".
    const std::optional<int> level =
        plus && rest.startsWith(u'-') ? std::nullopt : decimal::parse(rest);
    if (!level)
        return storage::Failure{
            u'"' + shown::excerpt(line) + u"\" is an invalid integer"_s, storage::invalidLevel, {}};
    return *level;
}

// The level stands on the second line, within the two header lines that rewrittenContent()
// replaces later.
QByteArray createdContent(const QString& levelText)
{
    return (u"*_*\n"_s + levelText + u"\nTes résultats :\n"_s).toUtf8();
}

// Lines from the third on are kept and the results go after them. The join puts line feeds only
// between results, so the last one has none; the next rewrite adds it when it keeps that line.
Lines rewrittenContent(int level, const Lines& old, const QStringList& resultLines)
{
    constexpr qsizetype headerLines = 2;
    const QByteArray header = "Niveau atteint :\n" + QByteArray::number(level) + '\n';
    return old.rewritten(header, headerLines, resultLines.join(u'\n').toUtf8());
}

QString systemReason(int error)
{
    switch (error) {
    case ENOSPC:
        return u"il n'y a plus de place sur le disque"_s;
    case EDQUOT:
        return u"le quota d'espace disque est atteint"_s;
    case EACCES:
    case EPERM:
        return u"permission refusée"_s;
    case EEXIST:
        return u"un fichier porte déjà ce nom"_s;
    case EROFS:
        return u"le système de fichiers est en lecture seule"_s;
    case ENOENT:
        return u"fichier ou dossier introuvable"_s;
    case EFBIG:
        return u"fichier trop volumineux"_s;
    case EISDIR:
        return u"c'est un dossier"_s;
    case ENOTEMPTY:
        return u"le dossier n'est pas vide"_s;
    case ENOTDIR:
        return u"un élément du chemin n'est pas un dossier"_s;
    case EIO:
        return u"erreur d'entrée-sortie"_s;
    // A code of this program, set by openRegularFile(), handled beside the system's own.
    case notRegularFile:
        return u"ce n'est pas un fichier ordinaire"_s;
    case ELOOP:
        return u"c'est un lien symbolique"_s;
    case EXDEV:
        return u"c'est un lien vers un fichier hors du dossier des joueurs"_s;
    case EAGAIN:
        return u"il change pendant qu'on le lit ; réessayez dans un instant"_s;
    default:
        // Null for a number the C library has no name for, hence the question mark.
        const char* name = ::strerrorname_np(error);
        return u"erreur du système n° %1 (%2)"_s.arg(error).arg(
            QString::fromLatin1(name ? name : "?"));
    }
}

bool isPlayerFile(const QString& path)
{
    // stat() follows links, so a link to a folder isn't a player file and neither is a link
    // leading nowhere. Anything else that isn't a folder passes; whether it is a regular file is
    // checked by openRegularFile() on opening.
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

namespace {

// A player's entry may be a link to another file of the players' folder, never to one outside it
// (/etc/passwd shown as a level): opened where the link leads, once that is known to be inside.
int openLinkWithinFolder(const QByteArray& path, int flags)
{
    // Without a slash the folder is the current one. For a path like "/name" the slash is at 0,
    // and keeping at least one character leaves "/".
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : path.first(std::max<qsizetype>(slash, 1));
    const std::unique_ptr<char, decltype(&std::free)> realFolder(
        ::realpath(folder.constData(), nullptr), &std::free);
    const std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.constData(), nullptr),
                                                             &std::free);
    if (!realFolder || !target)
        return -1;
    // The slash added at the end keeps a neighbour out: "/players2/x" starts with "/players" but
    // not with "/players/".
    const QByteArray inside = QByteArray(realFolder.get()) + '/';
    if (!QByteArrayView(target.get()).startsWith(inside)) {
        errno = EXDEV;
        return -1;
    }
    // The target is already fully resolved, so a link found at its last element has appeared
    // since, and O_NOFOLLOW refuses it.
    return ::open(target.get(), flags | O_NOFOLLOW);
}

} // namespace

// Returns a descriptor the caller must close, or -1 with errno set. The type is checked on the
// open descriptor, not on the path, so it is that of the very file that will be read.
int openRegularFile(const QString& path, OpenOptions options)
{
    // A file renamed into place by another machine can be missing for a moment on some shares.
    constexpr int attempts = 5;
    constexpr std::chrono::milliseconds pause{20};
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait before its type could be
    // checked.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    const auto open = [&]() {
        if (options.links == Links::Follow)
            return ::open(name.constData(), flags);
        const int fd = ::open(name.constData(), flags | O_NOFOLLOW);
        // With O_NOFOLLOW, ELOOP is how open() reports a link as last element. Only then, and
        // unless links are refused, is the link's target looked at.
        if (fd >= 0 || errno != ELOOP || options.links == Links::Refuse)
            return fd;
        return openLinkWithinFolder(name, flags);
    };
    int fd = -1;
    for (int attempt = 1; (fd = open()) < 0; ++attempt) {
        // Only a missing file is tried again: five attempts with four pauses, so 80 ms of waiting
        // at most.
        if (errno != ENOENT || !options.retryVanished || attempt == attempts)
            return -1;
        std::this_thread::sleep_for(pause);
    }
    struct stat status = {};
    const int error = !freshStatus(fd, status)  ? errno
                      : S_ISREG(status.st_mode) ? 0
                      : S_ISDIR(status.st_mode) ? EISDIR
                                                : notRegularFile;
    if (error == 0)
        return fd;
    ::close(fd);
    // Set after close(), which may change errno itself.
    errno = error;
    return -1;
}

// Gives the whole content or nothing, with errno telling why: EFBIG past the limit, EAGAIN when
// the size at the end doesn't match what was read. Content of exactly maxBytes is accepted.
std::optional<QByteArray> readWhole(int fd, qint64 maxBytes, FileStamp* stamp)
{
    struct stat status = {};
    if (!freshStatus(fd, status))
        return std::nullopt;
    if (status.st_size > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    // The file may grow while it is read: the limit holds for what is read.
    QByteArray bytes;
    bytes.reserve(qsizetype(status.st_size));
    for (;;) {
        const qsizetype done = bytes.size();
        bytes.resize(done + readChunkBytes);
        const ssize_t got = ::read(fd, bytes.data() + done, readChunkBytes);
        // Cuts the buffer back to what really arrived. A failed read returns -1, which counts as 0
        // here, so the bytes already read stay and an interrupted read can start over.
        bytes.resize(done + std::max<ssize_t>(got, 0));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        if (bytes.size() > maxBytes) {
            errno = EFBIG;
            return std::nullopt;
        }
    }
    // Asked again after the end: a read cut short by a client's cache shows here.
    if (!freshStatus(fd, status))
        return std::nullopt;
    if (status.st_size != bytes.size()) {
        errno = EAGAIN;
        return std::nullopt;
    }
    // Taken from the status whose size was just matched with the bytes, so that the stamp goes
    // with this content.
    if (stamp)
        *stamp = stampFrom(status);
    return bytes;
}

// A missing file is a success holding nothing, which lets callers tell it from a file that can't
// be read.
storage::Result<std::optional<StampedLines>> readStampedLinesIfPresent(const QString& path)
{
    // A read cut short is tried again from a new open, as the share's client then knows better.
    constexpr int attempts = 3;
    constexpr std::chrono::milliseconds pause{50};
    for (int attempt = 1;; ++attempt) {
        const Descriptor file(openRegularFile(path));
        if (!file.isOpen() && errno == ENOENT)
            return std::optional<StampedLines>();
        if (!file.isOpen())
            return failureOf(cannotRead, path, errno);
        FileStamp stamp;
        std::optional<QByteArray> bytes = readWhole(file.get(), maxFileBytes, &stamp);
        // Three attempts with two pauses. After the last, EAGAIN falls through to the general
        // failure below.
        if (!bytes && errno == EAGAIN && attempt < attempts) {
            qCDebug(lcStorage).noquote() << "read cut short, read again:" << path;
            std::this_thread::sleep_for(pause);
            continue;
        }
        if (!bytes && errno == EFBIG)
            return failureOf(cannotRead, path, EFBIG,
                             u"il dépasse %1 Mio et ne peut pas être le fichier d'un "
                             u"joueur"_s.arg(maxFileBytes / (1024 * 1024)));
        if (!bytes)
            return failureOf(cannotRead, path, errno);
        return std::optional<StampedLines>(StampedLines{Lines(std::move(*bytes)), stamp});
    }
}

// Every failure gives nothing, whether the file is missing, unreadable or not a regular one;
// callers can't tell which.
std::optional<FileStamp> stampOf(const QString& path, OpenOptions options)
{
    const Descriptor file(openRegularFile(path, options));
    struct stat status = {};
    if (!file.isOpen() || !freshStatus(file.get(), status))
        return std::nullopt;
    return stampFrom(status);
}

// Stricter than readStampedLinesIfPresent(): a missing file becomes a failure, and so does one of
// too many lines, which can still be small enough in bytes when its lines are short or empty.
storage::Result<StampedLines> readStampedLines(const QString& path)
{
    storage::Result<std::optional<StampedLines>> read = readStampedLinesIfPresent(path);
    if (!read)
        return read.failure();
    if (!*read)
        return failureOf(cannotRead, path, ENOENT);
    if ((*read)->lines.size() > maxLines)
        return failureOf(cannotRead, path, EFBIG,
                         u"il a plus de %1 lignes et ne peut pas être le fichier d'un joueur"_s.arg(
                             QLocale(QLocale::French).toString(qlonglong(maxLines))));
    // The first star opens the result, the second the optional, which was checked above.
    return std::move(**read);
}

storage::Result<Lines> readLines(const QString& path)
{
    storage::Result<StampedLines> read = readStampedLines(path);
    if (!read)
        return read.failure();
    return std::move(read->lines);
}

} // namespace playerfile
