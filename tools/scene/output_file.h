// An output file that replaces its target only once it is complete.
//
// The bytes go to a temporary file in the target's directory, which commit()
// renames over the target: a reader of the target sees the old file or the
// new one, never a part, and a write that fails (or a run that stops) leaves
// the target as it was. "-" is standard output; a target that exists and is
// no regular file (a device, a pipe) is written in place, as a rename would
// replace the device itself.
#pragma once

#include <cstdio>
#include <string>

namespace scene {

class Output_File {
public:
    Output_File() = default;
    ~Output_File();  // discards what was not committed
    Output_File(const Output_File&) = delete;
    Output_File& operator=(const Output_File&) = delete;

    // False with "cannot write PATH: reason" when no file can be made.
    bool open(const std::string& path, std::string* error);
    std::FILE* stream() const { return stream_; }
    // What messages call the target: its path, or "standard output".
    const std::string& name() const { return name_; }
    // Written straight into the target (standard output, a device): what
    // was written there cannot be taken back.
    bool in_place() const { return temporary_.empty(); }

    // Closes the stream and puts the file in the target's place; false with
    // "cannot write PATH: reason" when a write failed on the way (the
    // temporary file is then removed).
    bool commit(std::string* error);
    // Closes the stream and removes the temporary file; the target stays.
    void discard();

    // Removes every uncommitted temporary file when the process is stopped
    // by an interrupt, a termination or a broken pipe, then stops as the
    // signal would have stopped it. For programs; a library leaves the
    // signals alone.
    static void remove_temporaries_on_signals();

private:
    std::FILE* stream_ = nullptr;
    std::string name_;
    std::string target_;     // where commit puts the file
    std::string temporary_;  // empty when written in place
    int slot_ = -1;          // the temporary's entry for the signal handler
};

}  // namespace scene
