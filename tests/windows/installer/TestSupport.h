// Fixtures of the installer's Windows tests: registry keys and folders that
// the tests create and remove again, and the files under test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Set by the test main from the command line.
extern std::string installerPath;  // the built GlissadeSetup.exe
extern std::string pluginPath;     // the plug-in built in the same tree
extern std::string fixturePath;    // a module carrying made-up files

// Registry keys and values made for one test. Only what it creates is
// removed: keys that did not exist before, values set in keys that did.
class RegistryFixture {
public:
    RegistryFixture() = default;
    RegistryFixture(const RegistryFixture&) = delete;
    RegistryFixture& operator=(const RegistryFixture&) = delete;
    ~RegistryFixture();

    void setText(HKEY root, const std::string& key, const char* name, const std::string& text, DWORD type = REG_SZ);
    void setBinary(HKEY root, const std::string& key, const char* name, const std::vector<BYTE>& data);
    // Removes at the end a key that something else will create, unless it exists now.
    void expectKey(HKEY root, const std::string& key);

private:
    void createKeys(HKEY root, const std::string& key);
    void setValue(HKEY root, const std::string& key, const char* name, DWORD type, const BYTE* data, DWORD size);

    struct Key {
        HKEY root;
        std::string path;
    };
    struct Value {
        HKEY root;
        std::string key;
        std::string name;
    };
    std::vector<Key> createdKeys;
    std::vector<Value> setValues;
};

bool keyExists(HKEY root, const std::string& key);

// A fresh folder below the temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // root + relative, ending in a backslash; creates the folders on the way.
    std::string make(const std::string& relative) const;
    const std::string& path() const { return root; }

private:
    std::string root;  // ends in a backslash
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
// A name no other test run uses, for keys and folders.
std::string uniqueName(const char* stem);
