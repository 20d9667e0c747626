/* Windows side of the zip test: starts each program named on the command
 * line from where the zip was unpacked and checks that it is still running
 * a few seconds later. A program whose DLLs cannot be found never gets that
 * far: the loader ends it at once (STATUS_DLL_NOT_FOUND, 0xC0000135). When
 * the test harness offers screenshots (TQR7300_ARTIFACTS), the screen is
 * taken while the program runs. Then the program is ended.
 * Exit status 0 when every program kept running, 1 otherwise. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

/* Long enough for a program to load its DLLs and show its window. */
#define START_WAIT_MS 4000
#define SHOT_WAIT_MS 10000

static void take_screenshot(const char* program) {
    char folder[MAX_PATH];
    char request[2 * MAX_PATH];
    const char* name = strrchr(program, '\\');
    HANDLE file;
    DWORD waited = 0;

    if (GetEnvironmentVariableA("TQR7300_ARTIFACTS", folder, sizeof folder) == 0) return;
    name = name ? name + 1 : program;
    snprintf(request, sizeof request, "%s\\package_%s.shot-request", folder, name);
    file = CreateFileA(request, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    CloseHandle(file);
    while (GetFileAttributesA(request) != INVALID_FILE_ATTRIBUTES && waited < SHOT_WAIT_MS) {
        Sleep(100);
        waited += 100;
    }
}

static int starts_and_keeps_running(const char* program) {
    STARTUPINFOA startup;
    PROCESS_INFORMATION process;
    char commandLine[MAX_PATH + 2];
    DWORD exitCode = 0;
    int running;

    SECURITY_ATTRIBUTES inheritable = {sizeof(SECURITY_ATTRIBUTES), NULL, TRUE};
    /* The CAN library's trace lines would bury this program's report. */
    HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, NULL);
    BOOL started;

    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    snprintf(commandLine, sizeof commandLine, "\"%s\"", program);
    started = CreateProcessA(program, commandLine, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) {
        fprintf(stderr, "start_check: %s: cannot start (error %lu)\n", program, GetLastError());
        return 0;
    }
    running = WaitForSingleObject(process.hProcess, START_WAIT_MS) == WAIT_TIMEOUT;
    if (running) {
        take_screenshot(program);
        printf("start_check: %s started and is running\n", program);
        TerminateProcess(process.hProcess, 0);
        WaitForSingleObject(process.hProcess, INFINITE);
    } else {
        GetExitCodeProcess(process.hProcess, &exitCode);
        fprintf(stderr, "start_check: %s ended at start with 0x%08lX%s\n", program, exitCode,
                exitCode == 0xC0000135 ? " (a DLL is missing)" : "");
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return running;
}

int main(int argc, char** argv) {
    int i;
    int failures = 0;
    if (argc < 2) {
        fprintf(stderr, "usage: start_check PROGRAM.exe...\n");
        return 2;
    }
    for (i = 1; i < argc; ++i) {
        if (!starts_and_keeps_running(argv[i])) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
