// A stand-in for a published Brevanta in the update tests: its behaviour is
// appended to its own file as a last line "FAKE-BREVANTA:<behaviour>", so one
// build serves as any version. "version X" prints "Brevanta X" for
// --version; "fail" ends with exit code 3; "hang" never answers.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    std::ifstream self(argv[0], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());
    const std::string marker = std::string("FAKE-") + "BREVANTA:";
    const std::size_t at = data.rfind(marker);
    std::string behaviour = at == std::string::npos ? std::string() : data.substr(at + marker.size());
    behaviour = behaviour.substr(0, behaviour.find('\n'));
    if (argc < 2 || std::strcmp(argv[1], "--version") != 0)
        return 0;
    if (behaviour.rfind("version ", 0) == 0) {
        std::printf("Brevanta %s\n", behaviour.c_str() + 8);
        return 0;
    }
    if (behaviour == "hang")
        std::this_thread::sleep_for(std::chrono::seconds(60));
    return 3;
}
