#pragma once
// A recording written while its run plays, so memory stays flat however long
// the run: lines are appended to a buffer that goes to the file in large
// blocks. The file is created new, readable by its owner only, never through
// a link (SafeFile), and takes its name only at Finish, so a killed run
// leaves no half recording under it.
#include <optional>
#include <string>

#include "engine/SafeFile.h"

namespace ws {

class RecordingFile {
 public:
  // Always: the recording asked for (--record). IfFinished: one kept only
  // when the run fails; until then it has no name at all (an unnamed file in
  // the folder, gone with the process however it ends).
  enum class Keep { Always, IfFinished };

  RecordingFile() = default;
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Starts the file that Finish puts at `path`; false (logged) when it cannot
  // be created.
  bool Open(const std::string& path, Keep keep);
  // Appends whole lines here, then calls Wrote().
  std::string& buffer() { return buffer_; }
  // Writes the buffer out once it is large; after a failed write (logged
  // once) the rest of the recording is dropped.
  void Wrote();
  // Writes what is left and puts the file at its path (a file or a link
  // already there is replaced, never written through); false (logged) when
  // it cannot. Without Finish nothing is left behind.
  bool Finish();

 private:
  bool Flush();

  std::string path_;
  std::optional<SafeFile> named_;
  int unnamed_ = -1;  // O_TMPFILE
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace ws
