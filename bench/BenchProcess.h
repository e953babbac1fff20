// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a program as a script does, for the whole-process benchmarks: its wall time from start to exit and
// its peak memory (the maximum resident set wait4 reports). Standard output goes to a file, never to
// /dev/null: GNU grep, for one, stops at its first match when it sees its output thrown away.
//
//   ProcessRun run = runProcess({"grep", "-c", "Сырьё на ", page}, "/tmp/out.txt");
//   run.seconds > 0 (negative: it could not be run or did not exit with 0), run.peakMb
//   double s = runSeconds({"grep", "-c", "x", file});   // the same, output to a scratch file; negative when it failed
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvir::bench {

struct ProcessRun
{
    double seconds = -1;
    double peakMb = 0;
};

// `argv` (found on PATH) with standard output into `output` (created or emptied), standard input from `input`
// and standard error thrown away.
inline ProcessRun runProcess(const std::vector<std::string>& argv, const std::string& output,
                             const std::string& input = "/dev/null")
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ProcessRun run;
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

// Seconds from start to end of `argv`, its output written to a scratch file in the temporary directory.
inline double runSeconds(const std::vector<std::string>& argv)
{
    static const std::string output = (std::filesystem::temp_directory_path() / "talvir-bench-process.out").string();
    return runProcess(argv, output).seconds;
}

} // namespace talvir::bench
