// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cerrno>
#include <optional>
#include <utility>
#include <variant>

// How the players' folder says that something could not be done. Every function of the storage
// that can fail returns its failure as a value; none throws past the storage.
namespace storage {

struct Failure {
    // The French sentence a teacher or a child's window shows: what could not be done, on which
    // file, and why.
    QString message;
    // The system's error number behind it, or one that stands for what the system has no
    // number for (invalidLevel, playerfile::notRegularFile); 0 when there is none.
    int error = 0;
    // The file or folder it is about, when there is one.
    QString path;
};

// A player file's second line that is not a level: the system has no error number for it.
constexpr int invalidLevel = EBADMSG;

// What was asked for, or why it could not be had.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : content(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : content(std::in_place_index<1>, std::move(failure)) {}

    explicit operator bool() const { return content.index() == 0; }
    T& operator*() { return std::get<0>(content); }
    const T& operator*() const { return std::get<0>(content); }
    T* operator->() { return &std::get<0>(content); }
    const T* operator->() const { return &std::get<0>(content); }
    const Failure& failure() const { return std::get<1>(content); }
    T value_or(T fallback) const { return *this ? **this : std::move(fallback); }

private:
    std::variant<T, Failure> content;
};

// A file given its new content, whose folder may yet have failed to reach the disk: the file is
// in place, but a power cut could still lose it.
struct Written {
    std::optional<Failure> folderNotSynced;
};

} // namespace storage
