// Kaynak dosyalarının (assets/, resimler/) bulunduğu klasör kuralı.
#pragma once

#include <QString>

// Kaynak klasörü: TOVALIN_KAYNAK_KOKU ortam değişkeni (testler) doluysa o;
// değilse program dosyasının klasörü, içinde assets/ ya da resimler/ varsa;
// değilse mutlak yol olarak çalışma klasörü.
QString kaynak_koku();

// `goreceli_yol` (ör. "assets/tovalin_logo.png") kaynak klasörüne eklenmiş
// hali. Dosyanın var olup olmadığına bakmaz.
QString kaynak_yolunu_bul(const QString& goreceli_yol);
