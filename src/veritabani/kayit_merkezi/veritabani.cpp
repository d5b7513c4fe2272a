#include "veritabani/kayit_merkezi/veritabani.h"

#include "veritabani/kayit_merkezi/ariza.h"

#include <charconv>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

namespace {

// Ortam arızalarının (kilit, dolu disk, izin, bozuk dosya, disk hatası)
// iletisi Türkçedir ve gerçek nedeni söyler; SQLite'ın İngilizce iletisi
// yalnız kural ihlali ve SQL hatası gibi program içi hatalarda kalır.
[[noreturn]] void hata_firlat(sqlite3* db, int kod) {
    const int genis = db ? sqlite3_extended_errcode(db) : kod;
    const int sistem = db ? sqlite3_system_errno(db) : 0;
    std::string mesaj = ariza::vt_hata_metni(genis, sistem);
    if (mesaj.empty()) mesaj = db ? sqlite3_errmsg(db) : sqlite3_errstr(kod);
    throw VeritabaniHatasi(mesaj, genis, sistem);
}

// sqlite3_open_v2 başarısız: SQLite'ın yine de kurduğu tanıtıcı kapatılır;
// ileti hata_firlat'takiyle aynı kuralla, ortam arızası değilse "Veritabanı
// açılamadı: " ön ekiyle kurulur. Baglanti ve KilitliDosya ortak kullanır.
[[noreturn]] void acma_hatasi_firlat(sqlite3*& db, int kod) {
    const int sistem = db ? sqlite3_system_errno(db) : 0;
    std::string mesaj = ariza::vt_hata_metni(kod, sistem);
    if (mesaj.empty()) mesaj = std::string("Veritabanı açılamadı: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(kod));
    if (db) sqlite3_close(db);
    db = nullptr;
    throw VeritabaniHatasi(mesaj, kod, sistem);
}

// Sıradan bir dosya yolu mu (":memory:" ve "file:" adresleri değil)?
bool dosya_yolu_mu(const std::string& yol) {
    return !yol.empty() && yol[0] != ':' && yol.rfind("file:", 0) != 0;
}

// Eksik veritabanı dosyasını SQLite'tan önce 0600 izniyle boş oluşturur
// (SQLite kendisi 0644 ile oluştururdu; günlük dosyaları veritabanının
// iznini alır). Boş dosya SQLite için boş bir veritabanıdır.
void dosyayi_0600_olustur(const std::string& yol) {
    if (!dosya_yolu_mu(yol)) return;
    const int fd = ::open(yol.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) ::close(fd);
}

}  // namespace

std::string ondalik_metni(double v) {
    char tampon[64];
    auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    std::string s(tampon, r.ptr);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::int64_t Deger::tam() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
    if (auto p = std::get_if<double>(&v_)) return static_cast<std::int64_t>(*p);
    if (auto p = std::get_if<std::string>(&v_)) {
        std::int64_t x = 0;
        std::from_chars(p->data(), p->data() + p->size(), x);
        return x;
    }
    return 0;
}

double Deger::ondalik() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<std::string>(&v_)) {
        double x = 0;
        std::from_chars(p->data(), p->data() + p->size(), x);
        return x;
    }
    return 0.0;
}

std::string Deger::metin() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v_)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v_)) return ondalik_metni(*p);
    return {};
}

Sorgu::~Sorgu() {
    if (st_) sqlite3_finalize(st_);
}

void Sorgu::bagla(int sira, const Deger& d) {
    int rc = SQLITE_OK;
    const auto& ic = d.icerik();
    if (std::holds_alternative<std::monostate>(ic)) rc = sqlite3_bind_null(st_, sira);
    else if (auto p = std::get_if<std::int64_t>(&ic)) rc = sqlite3_bind_int64(st_, sira, *p);
    else if (auto p = std::get_if<double>(&ic)) rc = sqlite3_bind_double(st_, sira, *p);
    else if (auto p = std::get_if<std::string>(&ic))
        rc = sqlite3_bind_text(st_, sira, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) hata_firlat(db_, rc);
}

void Sorgu::hepsini_bagla(const std::vector<Deger>& degerler) {
    for (size_t i = 0; i < degerler.size(); ++i) bagla(static_cast<int>(i + 1), degerler[i]);
}

bool Sorgu::adim() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    hata_firlat(db_, rc);
}

void Sorgu::sifirla() { sqlite3_reset(st_); }

int Sorgu::sutun_sayisi() const { return sqlite3_column_count(st_); }

Deger Sorgu::sutun(int i) const {
    switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER: return Deger(static_cast<long long>(sqlite3_column_int64(st_, i)));
        case SQLITE_FLOAT: return Deger(sqlite3_column_double(st_, i));
        case SQLITE_NULL: return Deger();
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
            int n = sqlite3_column_bytes(st_, i);
            return Deger(std::string(p ? p : "", static_cast<size_t>(n)));
        }
    }
}

Satir Sorgu::satir() const {
    Satir s;
    int n = sutun_sayisi();
    s.reserve(n);
    for (int i = 0; i < n; ++i) s.push_back(sutun(i));
    return s;
}

Baglanti::Baglanti(const std::string& yol, Kip kip) {
    const bool salt_okunur = kip == Kip::SaltOkunur;
    if (!salt_okunur) dosyayi_0600_olustur(yol);
    const int bayraklar =
        (salt_okunur ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(yol.c_str(), &db_, bayraklar, nullptr);
    if (rc != SQLITE_OK) acma_hatasi_firlat(db_, rc);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
}

Baglanti::~Baglanti() {
    if (!db_) return;
    if (islemde_mi()) geri_al();
    sqlite3_close_v2(db_);
}

Sorgu Baglanti::hazirla(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) hata_firlat(db_, rc);
    return Sorgu(db_, st);
}

void Baglanti::calistir(const std::string& sql, const std::vector<Deger>& degerler) {
    Sorgu s = hazirla(sql);
    s.hepsini_bagla(degerler);
    while (s.adim()) {
    }
}

std::vector<Satir> Baglanti::sorgula(const std::string& sql, const std::vector<Deger>& degerler) {
    Sorgu s = hazirla(sql);
    s.hepsini_bagla(degerler);
    std::vector<Satir> sonuc;
    while (s.adim()) sonuc.push_back(s.satir());
    return sonuc;
}

std::optional<Deger> Baglanti::tek_deger(const std::string& sql, const std::vector<Deger>& degerler) {
    Sorgu s = hazirla(sql);
    s.hepsini_bagla(degerler);
    if (s.adim()) return s.sutun(0);
    return std::nullopt;
}

long long Baglanti::tam_sayi(const std::string& sql, const std::vector<Deger>& degerler) {
    const auto d = tek_deger(sql, degerler);
    return d ? d->tam() : 0;
}

bool Baglanti::dene(const std::string& sql) noexcept {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void Baglanti::islem_baslat() {
    if (islemde_mi()) return;
    calistir("BEGIN IMMEDIATE");
}

void Baglanti::onayla() {
    if (islemde_mi()) calistir("COMMIT");
}

void Baglanti::geri_al() noexcept {
    if (db_ && islemde_mi()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Baglanti::islemde_mi() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

std::int64_t Baglanti::son_eklenen_id() const { return sqlite3_last_insert_rowid(db_); }

int Baglanti::degisen_satir_sayisi() const { return sqlite3_changes(db_); }

KilitliDosya::KilitliDosya(const std::string& yol, Kip kip, int bekleme_ms) : yol_(yol) {
    int rc = sqlite3_open_v2(yol.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) acma_hatasi_firlat(db_, rc);
    sqlite3_busy_timeout(db_, bekleme_ms);
    sqlite3_extended_result_codes(db_, 1);
    try {
        // BEGIN EXCLUSIVE özel kilidi hemen alır; düz BEGIN ise ilk okumada
        // paylaşılan kilidi alır. Şema okuması dosyanın veritabanı olduğunu da
        // sınar (değilse SQLITE_NOTADB).
        const char* baslat = kip == Kip::Ozel ? "BEGIN EXCLUSIVE" : "BEGIN";
        for (const char* sql : {baslat, "SELECT count(*) FROM sqlite_master"}) {
            sqlite3_stmt* st_ = nullptr;
            rc = sqlite3_prepare_v2(db_, sql, -1, &st_, nullptr);
            if (rc != SQLITE_OK) hata_firlat(db_, rc);
            do {
                rc = sqlite3_step(st_);
            } while (rc == SQLITE_ROW);
            sqlite3_finalize(st_);
            if (rc != SQLITE_DONE) hata_firlat(db_, rc);
        }
        rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &dosya_);
        if (rc != SQLITE_OK || !dosya_ || !dosya_->pMethods) hata_firlat(db_, rc != SQLITE_OK ? rc : SQLITE_ERROR);
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

KilitliDosya::~KilitliDosya() {
    if (!db_) return;
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

std::int64_t KilitliDosya::boyut() const {
    sqlite3_int64 n = 0;
    const int rc = dosya_->pMethods->xFileSize(dosya_, &n);
    if (rc != SQLITE_OK) throw VeritabaniHatasi("Veritabanı dosyasının boyu okunamadı.", rc, sqlite3_system_errno(db_));
    return n;
}

void KilitliDosya::oku(std::int64_t konum, char* tampon, std::size_t n) const {
    const int rc = dosya_->pMethods->xRead(dosya_, tampon, static_cast<int>(n), konum);
    if (rc != SQLITE_OK)
        throw VeritabaniHatasi("Veritabanı dosyası okunamadı.", rc, sqlite3_system_errno(db_));
}

std::string tanimlayici(std::string_view ad) {
    std::string s = "\"";
    for (char c : ad) {
        if (c == '"') s += '"';
        s += c;
    }
    s += '"';
    return s;
}

}  // namespace vt
