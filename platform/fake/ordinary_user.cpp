#include "platform/fake/ordinary_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace qk {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr unsigned char kCouldNotDrop = 1;
constexpr unsigned char kRan = 0;

bool handOver(const std::string& folder) {
  namespace fs = std::filesystem;
  if (::lchown(folder.c_str(), kNobody, kNoGroup) != 0) return false;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error)) {
    if (error || ::lchown(it->path().c_str(), kNobody, kNoGroup) != 0) return false;
  }
  return !error;
}

bool dropToNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 &&
         ::geteuid() == kNobody;
}

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::optional<std::string> runAsOrdinaryUser(const std::string& folder,
                                             const std::function<std::string()>& check) {
  if (::geteuid() != 0) return check();
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(channel[0]);
    if (!handOver(folder) || !dropToNobody()) {
      writeAll(channel[1], std::string(1, static_cast<char>(kCouldNotDrop)));
      ::_exit(0);
    }
    writeAll(channel[1], std::string(1, static_cast<char>(kRan)) + check());
    ::_exit(0);
  }
  ::close(channel[1]);
  const std::string reply = readAll(channel[0]);
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (reply.empty()) return "the check ended its process without a word";
  if (static_cast<unsigned char>(reply[0]) == kCouldNotDrop) return std::nullopt;
  return reply.substr(1);
}

}  // namespace qk
