// A SQLite VFS for tests that passes everything to the default VFS but can be told to fail:
// refuse to create files (a read-only folder), fail mapping the WAL index (no room for it),
// fail writes (an I/O error). The store opens through it by name (PreferencesOptions::vfs).
#pragma once

#include <sqlite3.h>

#include <cstring>

namespace velmora::prefs_test {

// SQLite opens files through this VFS by name, and each open file is a small wrapper in front of
// the default VFS's own file. Calls arrive at a shared method table, which finds the real file
// behind the wrapper and forwards to it, unless a flag makes the call return an error code first.
// The flags live in the one instance that get() hands out, so they affect every file opened
// through this VFS. Call get() before opening a database by kName, since its first call does the
// registration.
struct FaultyVfs {
    static constexpr const char* kName = "velmora-faulty";
    bool refuseNewFiles = false;  // opening a file that does not exist yet fails
    bool refuseWalIndex = false;  // the -shm index cannot be mapped
    bool failWrites = false;      // every write to any file fails with an I/O error

    // SQLite keeps the pointer to vfs_ after registration, so the instance is static and never
    // moves.
    static FaultyVfs& get() {
        static FaultyVfs instance;
        static bool registered = false;
        if (!registered) {
            instance.install();
            registered = true;
        }
        return instance;
    }
    // Flags stay set from one test to the next in the same process until this clears them.
    void reset() { refuseNewFiles = refuseWalIndex = failWrites = false; }

private:
    struct File {
        // Must stay the first member: SQLite only knows the sqlite3_file at the start, and self()
        // casts that pointer back to File.
        sqlite3_file base;
        sqlite3_file* real;  // the default VFS's file, allocated after this struct
    };

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    sqlite3_io_methods methods_{};

    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }

    void install() {
        real_ = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps the default's delete, access, time and other functions;
        // only opening is replaced.
        vfs_ = *real_;
        vfs_.zName = kName;
        // SQLite allocates this many bytes per file, so the block must hold the wrapper and the
        // real file behind it: a 16-byte File and a 120-byte real file would need 136.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &FaultyVfs::open;
        // The 0 means it does not become the default VFS, so connections that don't name it are
        // unaffected.
        sqlite3_vfs_register(&vfs_, 0);
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& me = get();
        File* f = self(file);
        // SQLite calls xClose after a failed open only if pMethods is set, so null lets the early
        // returns below leave nothing to close.
        f->base.pMethods = nullptr;
        // SQLite passes a null name for temporary files; those have no path to look up and are let
        // through.
        if (me.refuseNewFiles && name) {
            int exists = 0;
            me.real_->xAccess(me.real_, name, SQLITE_ACCESS_EXISTS, &exists);
            if (!exists) return SQLITE_CANTOPEN;
        }
        // The real file starts right after the wrapper, in the extra space that szOsFile asked
        // for.
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = me.real_->xOpen(me.real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        const sqlite3_io_methods* inner = f->real->pMethods;
        // One table of methods, copied from the first real file (all share the same version).
        me.methods_ = *inner;
        // The lambdas capture nothing, as they must to become plain C function pointers; they
        // reach the flags through get().
        me.methods_.xClose = [](sqlite3_file* x) {
            const int r = real(x)->pMethods->xClose(real(x));
            x->pMethods = nullptr;
            return r;
        };
        me.methods_.xRead = [](sqlite3_file* x, void* buf, int n, sqlite3_int64 at) {
            return real(x)->pMethods->xRead(real(x), buf, n, at);
        };
        me.methods_.xWrite = [](sqlite3_file* x, const void* buf, int n, sqlite3_int64 at) {
            // Checked on each call, so a test can open a store normally and make its writes fail
            // afterwards.
            if (get().failWrites) return SQLITE_IOERR_WRITE;
            return real(x)->pMethods->xWrite(real(x), buf, n, at);
        };
        me.methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
            // Shrinking a file changes it too, so it fails along with writes, while xSync still
            // goes through.
            if (get().failWrites) return SQLITE_IOERR_TRUNCATE;
            return real(x)->pMethods->xTruncate(real(x), size);
        };
        me.methods_.xSync = [](sqlite3_file* x, int fl) { return real(x)->pMethods->xSync(real(x), fl); };
        me.methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) { return real(x)->pMethods->xFileSize(real(x), size); };
        me.methods_.xLock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xLock(real(x), l); };
        me.methods_.xUnlock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xUnlock(real(x), l); };
        me.methods_.xCheckReservedLock = [](sqlite3_file* x, int* out) {
            return real(x)->pMethods->xCheckReservedLock(real(x), out);
        };
        me.methods_.xFileControl = [](sqlite3_file* x, int op, void* arg) {
            return real(x)->pMethods->xFileControl(real(x), op, arg);
        };
        me.methods_.xSectorSize = [](sqlite3_file* x) { return real(x)->pMethods->xSectorSize(real(x)); };
        me.methods_.xDeviceCharacteristics = [](sqlite3_file* x) {
            return real(x)->pMethods->xDeviceCharacteristics(real(x));
        };
        me.methods_.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** out) {
            // Returns before the real VFS is asked, so no index gets mapped; locking and unmapping
            // are still forwarded.
            if (get().refuseWalIndex) return SQLITE_IOERR_SHMSIZE;
            return real(x)->pMethods->xShmMap(real(x), page, size, extend, out);
        };
        me.methods_.xShmLock = [](sqlite3_file* x, int offset, int n, int fl) {
            return real(x)->pMethods->xShmLock(real(x), offset, n, fl);
        };
        me.methods_.xShmBarrier = [](sqlite3_file* x) { real(x)->pMethods->xShmBarrier(real(x)); };
        me.methods_.xShmUnmap = [](sqlite3_file* x, int del) { return real(x)->pMethods->xShmUnmap(real(x), del); };
        me.methods_.xFetch = [](sqlite3_file* x, sqlite3_int64 at, int n, void** out) {
            return real(x)->pMethods->xFetch(real(x), at, n, out);
        };
        me.methods_.xUnfetch = [](sqlite3_file* x, sqlite3_int64 at, void* p) {
            return real(x)->pMethods->xUnfetch(real(x), at, p);
        };
        // The copied iVersion tells SQLite which methods exist, so wrappers the real file can't
        // back are cleared: version 2 loses only the fetch pair, version 1 the shared-memory
        // methods as well.
        if (inner->iVersion < 3) me.methods_.xFetch = nullptr, me.methods_.xUnfetch = nullptr;
        if (inner->iVersion < 2) me.methods_.xShmMap = nullptr, me.methods_.xShmLock = nullptr,
                                 me.methods_.xShmBarrier = nullptr, me.methods_.xShmUnmap = nullptr;
        // Set only once the real open has succeeded, since from here on SQLite will call xClose on
        // this file.
        file->pMethods = &me.methods_;
        (void)vfs;
        return SQLITE_OK;
    }
};

}  // namespace velmora::prefs_test
