// The floor of capupdate's batch passes on a disk or a file server: what it
// takes to claim (rename `X.CAP` to `X.CPK`, never replacing), read and
// delete the same capture files by the cheapest means, with no merging and
// no safety: claims and reads on 4 threads, each file deleted by one of 16
// others as soon as it is read, then one flush of the directory.
//
//   claim_delete_floor TRANSACT_DIR
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: claim_delete_floor TRANSACT_DIR\n");
        return 2;
    }
    DIR* directory = ::opendir(argv[1]);
    if (!directory) {
        std::perror(argv[1]);
        return 1;
    }
    int fd = ::dirfd(directory);
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.ends_with(".CAP")) names.push_back(name);
    }
    if (names.empty()) {
        std::fprintf(stderr, "claim_delete_floor: no capture files in %s\n", argv[1]);
        return 1;
    }
    auto claimed = [&](std::size_t i) { return names[i].substr(0, names[i].size() - 3) + "CPK"; };
    std::unique_ptr<std::atomic<bool>[]> read(new std::atomic<bool>[names.size()]);
    for (std::size_t i = 0; i < names.size(); ++i) read[i] = false;
    std::atomic<std::size_t> next_claim{0}, next_delete{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            std::vector<char> buffer(1 << 16);
            for (std::size_t i; (i = next_claim++) < names.size();) {
                std::string to = claimed(i);
                if (::renameat2(fd, names[i].c_str(), fd, to.c_str(), RENAME_NOREPLACE) != 0)
                    failed = true;
                int file = ::openat(fd, to.c_str(), O_RDONLY | O_NOFOLLOW);
                if (file < 0) failed = true;
                while (file >= 0 && ::read(file, buffer.data(), buffer.size()) > 0) {
                }
                if (file >= 0) ::close(file);
                read[i] = true;
            }
        });
    }
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            for (std::size_t i; (i = next_delete++) < names.size();) {
                while (!read[i]) std::this_thread::sleep_for(std::chrono::microseconds(50));
                if (::unlinkat(fd, claimed(i).c_str(), 0) != 0) failed = true;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    if (::fsync(fd) != 0) failed = true;
    ::closedir(directory);
    if (failed) std::fprintf(stderr, "claim_delete_floor: a claim, read or delete failed\n");
    return failed ? 1 : 0;
}
