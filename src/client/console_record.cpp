#include "client/console_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

void AppendWithCrLf(std::string& out, const std::string& text) {
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ComposeConsoleRecord(const std::string& message, const std::string& source, int line) {
  std::string record;
  record.reserve(message.size() + source.size() + 64);
  record += "Message: ";
  AppendWithCrLf(record, message);
  record += "\r\nSource: ";
  AppendWithCrLf(record, source);
  record += "\r\nLine: ";
  record += std::to_string(line);
  record += "\r\n-----------------------\r\n";
  return record;
}

bool AppendRecord(const std::string& path, const std::string& record) {
  // Never wait for a reader: a FIFO or device at that path would block the whole program.
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size_t written = 0;
  while (written < record.size()) {
    const ssize_t n = ::write(file.get(), record.data() + written, record.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // write errors are ignored
    written += static_cast<size_t>(n);
  }
  return true;
}
