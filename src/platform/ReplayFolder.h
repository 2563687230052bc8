// The replay folder: every finished game as a file of its own in
// $XDG_DATA_HOME/glidex/replays (~/.local/share/glidex/replays), named by the
// local time the game ended, the playground size and the players:
//
//   2026-12-16_14-03-27_size2_Jana-Petr-Počítač.glxr
//
// A replay is written to a hidden temporary file in the folder and renamed
// into place, so that a half-written replay is never seen under its name,
// and a name that is taken gets "-2", "-3"... before ".glxr". After each
// save the newest kKeptReplays of the folder's replays stay and the older
// ones are removed. Name order is time order; only the files named as this
// class names them take part, so a replay the player renamed and any other
// file stay where they are.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CReplayFolder {
public:
    static constexpr std::size_t kKeptReplays = 200;

    explicit CReplayFolder(std::string dir);
    // Waits for the saves still in the background.
    ~CReplayFolder();
    CReplayFolder(const CReplayFolder&) = delete;
    CReplayFolder& operator=(const CReplayFolder&) = delete;

    // $XDG_DATA_HOME/glidex/replays, or ~/.local/share/glidex/replays when
    // that variable is unset, empty or not an absolute path; empty when
    // HOME is no absolute path either.
    static std::string DefaultDir();

    // The name of the replay of a game that ended at `when`: the local time,
    // the playground size and the players' names (the first four), each
    // name with only its letters and digits, a run of anything else as one
    // "_", at most 24 bytes and "hrac" when nothing is left. Never a path,
    // never hidden.
    static std::string FileName(std::time_t when, int playgroundSize,
                                const std::vector<std::string>& playerNames);

    const std::string& Dir() const { return m_strDir; }

    // Saves the replay under fileName (a name ending in ".glxr", as
    // FileName makes them), creating the folder if needed, then removes the
    // replays beyond the newest kKeptReplays. False when the replay could
    // not be saved; never throws.
    bool Save(const std::string& bytes, const std::string& fileName);

    // Save on the folder's worker thread, so that the caller never waits
    // for the disk. A failure is noted as one line on standard error.
    void SaveInBackground(std::string bytes, std::string fileName);

    // The full paths of the replays in the folder: those named by time, the
    // newest first, then any the player named.
    std::vector<std::string> List() const;

private:
    // Save, with the reason when it fails.
    bool SaveOrExplain(const std::string& bytes, const std::string& fileName, std::string& error);
    void RemoveOldest() const;
    void RunWorker();

    std::string m_strDir;
    std::mutex m_saveMutex;  // one save at a time: the free name, then the pruning

    std::mutex m_queueMutex;  // guards the queue, the flag and the worker's start
    std::condition_variable m_queueChanged;
    std::deque<std::pair<std::string, std::string>> m_queue;  // bytes, file name
    bool m_bStopping = false;
    std::thread m_worker;  // started by the first background save
};
