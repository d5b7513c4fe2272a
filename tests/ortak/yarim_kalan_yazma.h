// Başka bir yazarın diskte bıraktığı hâller: değişiklikleri yalnız -wal
// dosyasında duran (ana dosyaya aktarılmamış) WAL dosyası ve sıcak günlüklü
// (yarıda kalmış işlemli) dosya. Yazarın bağlantısı açıkken dosyalar
// kopyalanır, çöken bir yazarın bıraktığı gibi; bağlantı kapandıktan sonra
// kopyalar yerine konur. Ham SQLite katmanına bağlanan testler içindir.
#pragma once

#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace test {

namespace yazma_ayrintisi {

// `yol` ve `ekler`in kopyaları `yol`un klasöründeki gizli bir klasöre.
inline std::filesystem::path kopyala(const std::string& yol, const std::vector<std::string>& ekler) {
    namespace fs = std::filesystem;
    const fs::path klasor = fs::path(yol).parent_path() / ".yazarin_biraktigi";
    fs::create_directories(klasor);
    for (const auto& ek : ekler)
        fs::copy_file(yol + ek, klasor / (fs::path(yol).filename().string() + ek),
                      fs::copy_options::overwrite_existing);
    return klasor;
}

inline void yerine_koy(const std::filesystem::path& klasor, const std::string& yol,
                       const std::vector<std::string>& ekler) {
    namespace fs = std::filesystem;
    for (const char* ek : {"-wal", "-shm", "-journal"}) fs::remove(yol + ek);
    for (const auto& ek : ekler) fs::rename(klasor / (fs::path(yol).filename().string() + ek), yol + ek);
    fs::remove(klasor);
}

}  // namespace yazma_ayrintisi

// `yol`daki dosyayı WAL kipine çevirir (o ana kadarki içerik ana dosyada) ve
// `sql`i çalıştırır: `sql`in yaptıkları yalnız -wal dosyasında kalır.
// `shm_kalsin` false ise -shm dosyası da yoktur (yalnız ana dosya ve -wal
// kopyalanmış gibi).
inline void wal_ile_birak(const std::string& yol, const char* sql, bool shm_kalsin) {
    std::vector<std::string> ekler = {"", "-wal"};
    if (shm_kalsin) ekler.push_back("-shm");
    std::filesystem::path klasor;
    {
        vt::Baglanti db(yol);
        ASSERT_EQ(db.tek_deger("PRAGMA journal_mode=WAL")->metin(), "wal");
        db.calistir("PRAGMA wal_autocheckpoint=0");
        ASSERT_TRUE(db.dene(sql)) << sqlite3_errmsg(db.ham());
        klasor = yazma_ayrintisi::kopyala(yol, ekler);
    }
    yazma_ayrintisi::yerine_koy(klasor, yol, ekler);
}

// `yol`daki dosyada bir işlem açar, `sql`i çalıştırır ve değişen sayfaları
// ana dosyaya yazar (eski hâlleri günlükte): işlemi onaylanmamış dosya ve
// sıcak günlüğü yerinde kalır.
inline void sicak_gunluk_birak(const std::string& yol, const char* sql) {
    const std::vector<std::string> ekler = {"", "-journal"};
    std::filesystem::path klasor;
    {
        vt::Baglanti db(yol);
        db.islem_baslat();
        ASSERT_TRUE(db.dene(sql)) << sqlite3_errmsg(db.ham());
        ASSERT_EQ(sqlite3_db_cacheflush(db.ham()), SQLITE_OK);
        klasor = yazma_ayrintisi::kopyala(yol, ekler);
    }
    yazma_ayrintisi::yerine_koy(klasor, yol, ekler);
}

// Klasördeki bütün dosyalar, adlarıyla ve baytlarıyla.
inline std::map<std::string, std::string> klasor_dokumu(const std::filesystem::path& klasor) {
    std::map<std::string, std::string> d;
    for (const auto& g : std::filesystem::directory_iterator(klasor)) {
        if (!g.is_regular_file()) continue;
        std::ifstream f(g.path(), std::ios::binary);
        d[g.path().filename().string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return d;
}

}  // namespace test
