// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "players/player_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace playerfile {
namespace {

// A player file's path stays within 255 bytes, and "./Eleves/TALUG1/" takes 16 of them.
constexpr qsizetype maxNameBytes = 239;

constexpr mode_t newFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
constexpr mode_t permissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

FileError fileError(const QString& what, const QString& reason)
{
    return FileError((what + u" : "_qs + reason).toUtf8().toStdString());
}

// The permissions the new file takes: those of the file it replaces, if there is one.
mode_t permissionsFor(const QByteArray& target)
{
    struct stat old = {};
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        return old.st_mode & permissionBits;
    return newFileMode;
}

// Closes a file descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool isOpen() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// The temporary file of one rewrite. It is removed on every way out until it has been renamed
// over the target.
class TemporaryFile {
public:
    TemporaryFile(const QString& target, const QString& scratch)
        : m_target(target), m_targetName(QFile::encodeName(target)),
          m_name(QFile::encodeName(QDir(scratch).filePath(u".tikomar-XXXXXX"_qs))),
          m_file(::mkostemp(m_name.data(), O_CLOEXEC))
    {
        if (!m_file.isOpen())
            fail(u"Impossible de créer le fichier temporaire « %2 » pour enregistrer « %1 »"_qs);
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile()
    {
        if (!m_renamed)
            ::unlink(m_name.constData());
    }

    void write(const QByteArray& content)
    {
        qsizetype done = 0;
        while (done < content.size()) {
            const ssize_t written =
                ::write(m_file.get(), content.constData() + done, content.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                fail(u"Impossible d'écrire le fichier temporaire « %2 » de « %1 »"_qs);
            done += written;
        }
    }

    // Only a file whose bytes are on the disk may take the target's name.
    void close()
    {
        if (::fchmod(m_file.get(), permissionsFor(m_targetName)) != 0)
            fail(u"Impossible de donner ses droits au fichier temporaire « %2 » de « %1 »"_qs);
        if (::fsync(m_file.get()) != 0)
            fail(u"Impossible de synchroniser le fichier temporaire « %2 » de « %1 »"_qs);
        if (::close(m_file.release()) != 0)
            fail(u"Impossible de fermer le fichier temporaire « %2 » de « %1 »"_qs);
    }

    // rename(2) swaps the names in one step and replaces a link at the target instead of
    // following it. Syncing the folder then makes the new name itself survive a power cut.
    void renameOver()
    {
        if (::rename(m_name.constData(), m_targetName.constData()) != 0)
            fail(u"Impossible de renommer « %2 » en « %1 »"_qs);
        m_renamed = true;

        const QByteArray folder = QFile::encodeName(QFileInfo(m_target).path());
        const Descriptor folderFile(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folderFile.isOpen() || ::fsync(folderFile.get()) != 0)
            fail(
                u"« %1 » a été remplacé par « %2 » mais son dossier n'a pas pu être synchronisé"_qs);
    }

private:
    // `what` names the target as %1 and the temporary file as %2.
    [[noreturn]] void fail(const QString& what) const
    {
        const std::string reason = std::generic_category().message(errno);
        throw fileError(what.arg(m_target, QFile::decodeName(m_name)),
                        QString::fromStdString(reason));
    }

    QString m_target;
    QByteArray m_targetName;
    QByteArray m_name;
    Descriptor m_file;
    bool m_renamed = false;
};

} // namespace

bool isUsableName(const QString& name)
{
    return !name.isEmpty() && name != u"."_qs && name != u".."_qs && !name.contains(u'/') &&
           !name.contains(QChar::Null) && name.toUtf8().size() <= maxNameBytes;
}

QString resultLine(int level, int first, int last, int points)
{
    return u"Niveau %1 - nombres %2 à %3 : %4 points."_qs.arg(level).arg(first).arg(last).arg(
        points);
}

QStringList splitLines(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

int parseLevel(const QString& line)
{
    // toInt() alone would let surrounding spaces through.
    const bool hasSign = line.startsWith(u'+') || line.startsWith(u'-');
    const QStringView digits = QStringView(line).sliced(hasSign ? 1 : 0);
    const bool decimal =
        !digits.isEmpty() &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool inRange = false;
    const int level = decimal ? line.toInt(&inRange) : 0;
    if (!inRange)
        throw InvalidInteger((u'"' + line + u"\" is an invalid integer"_qs).toUtf8().toStdString());
    return level;
}

QByteArray createdContent(const QString& levelText)
{
    return (u"*_*\n"_qs + levelText + u"\nTes résultats :\n"_qs).toUtf8();
}

QByteArray rewrittenContent(int niveau, const QStringList& carried, const QString& resultLine)
{
    QString text = u"Niveau atteint :\n%1\n"_qs.arg(niveau);
    for (const QString& line : carried)
        text += line + u'\n';
    return (text + resultLine).toUtf8();
}

bool isPlayerFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(u"Impossible d'ouvrir le fichier « %1 »"_qs.arg(path), file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw fileError(u"Impossible de lire le fichier « %1 »"_qs.arg(path), file.errorString());
    return splitLines(bytes);
}

void replaceFile(const QString& path, const QByteArray& content, const QString& scratch)
{
    TemporaryFile temporary(path, scratch);
    temporary.write(content);
    temporary.close();
    temporary.renameOver();
}

} // namespace playerfile
