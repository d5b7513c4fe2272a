// Salonlar ve salon sıraları (`salonlar`, `salon_siralar`): salon tasarımı
// ekranının, içe aktarmaların ve dağıtımın kullandığı okumalar ve yazmalar.
// Salon listesi, bir salonun sıraları ve ızgara kaydı (siniflari_getir,
// sinif_salon_getir, salon_planini_kaydet) kayit_merkezi.h'dedir; bu iki
// tabloya yazan başka her işlem buradadır (şema kurulumunun şablon salonu
// dışında).
//
// Kendi bağlantısını açan işlevler yazınca bir kez onaylar; `vt::Baglanti&`
// alanlar çağıranın açık işleminde çalışır, onayı çağıran verir.
// Veritabanı hataları vt::VeritabaniHatasi olarak çağırana ulaşır. Salon
// adları yazılırken ad_temizle'den geçer (turkce_metin.h).
#pragma once

#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <optional>
#include <string>
#include <vector>

namespace salon_kayitlari {

// Yeni salon, 7 sıra x 3 sütun; id'sini döndürür. Ad kayıtlıysa
// benzersizlik hatasıyla fırlatır ve hiçbir şey yazmaz.
long long salon_ekle(const std::string& salon_adi);
// Salon satırını siler; sıraları yerinde kalır.
void salon_sil(long long salon_id);

// ---- Okumalar (kendi bağlantısıyla)

// Adı birebir eşleşen salonun planı: boyutları, varsayılan düzenin üstüne
// kayıtlı sıraları (ızgara dışındaki sıra atlanır). Salon yoksa boş.
std::optional<SalonPlan> salon_plani_getir(const std::string& salon_adi);

// Şablon salon dışındaki salonlar: en az bir sırası boş olmayan ("BOS"
// dışında durumlu) salonlar planlı, öbürleri plansız sayılır.
struct SalonSayilari {
    int planli = 0;
    int plansiz = 0;
    bool operator==(const SalonSayilari&) const = default;
};
SalonSayilari salon_sayilari();

// Şablon salon dışındaki salonların bütün sıralarının koltuk toplamı
// (CIFTLI 2, TEKLI ve SAG_TEKLI 1, başka durum 0).
int okul_koltuk_kapasitesi();

// ---- Açık bir işlemin içinde

// Bütün salonlar id sırasıyla (şablon salon dahil).
std::vector<SalonListeKaydi> salonlar_id_sirasiyla(vt::Baglanti& db);
// Adı birebir eşleşen salonun id'si; yoksa boş.
std::optional<long long> salon_id_bul(vt::Baglanti& db, const std::string& salon_adi);
// Bir salonun kayıtlı sıraları, satır ve sütun sırasıyla.
std::vector<SiraSatiri> salon_siralari(vt::Baglanti& db, long long salon_id);
int okul_koltuk_kapasitesi(vt::Baglanti& db);
// Salon yoksa 7 x 3 olarak ekler; varsa dokunmaz.
void salon_yoksa_ekle(vt::Baglanti& db, const std::string& salon_adi);
// Bütün salonları ve sıralarını siler (şablon salon dahil).
void hepsini_sil(vt::Baglanti& db);

}  // namespace salon_kayitlari
