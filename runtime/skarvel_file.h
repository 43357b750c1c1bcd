// A file record: a buffer of 32-bit float values with a read/write position.
// Record 0 of every effect carries the state chunk; a named record in write
// mode is written to its file (one byte per value) when reset or destroyed.
#pragma once

#include "runtime/shared_value.h"

#include <cstdint>
#include <string>
#include <vector>

class CSkarvelFile {
  public:
    enum Mode : int32_t { kIdle = 0, kRead = 1, kWrite = 2 };

    std::string name;
    int32_t position = 0;
    std::vector<float> data;
    int32_t mode = kIdle;

    CSkarvelFile() = default;
    ~CSkarvelFile() { WriteOut(); }
    CSkarvelFile(const CSkarvelFile&) = delete;
    CSkarvelFile& operator=(const CSkarvelFile&) = delete;

    // Writes the record out when named and in write mode, then empties it.
    void Reset();

    // Moves one script variable out of (write) or into (read) the record.
    void TransferValue(double& variable);
    void TransferValue(SharedDouble& variable);

    // The record's file, when named and in write mode; nothing else happens.
    void WriteOut() const;
};
