// Takvim ızgarasının çizicisi: ekranın oturum listesini dört tuvale çizer
// (köşe, sınıf başlıkları, tarih/saat sütunu, hücreler).
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

class SinavProgramiEkrani;

// Sınıf seviyelerinin renk paletleri (ad, renkler).
extern const std::vector<std::pair<QString, QStringList>> PALETLER;
// Adı verilen paletin renkleri; bilinmeyen ad "🎨 Klasik Pastel" sayılır.
const QStringList& palet_renkleri(const QString& ad);

// Metni boşluklardan `max_chars_per_line` karakterlik satırlara böler.
std::vector<std::string> wrap_text_manually(const std::string& text, int max_chars_per_line);

// Bir hücre metninin sığdırılması: (yazı boyutu, yazılacak metin).
std::pair<int, QString> hucre_metnini_sigdir(const QString& metin, int c, int r, double z);

// Ekranın bütün ızgarasını çizer; `_last_dims` ve `add_frame` alanlarını yazar.
void takvimi_ciz(SinavProgramiEkrani& ui, bool force);
