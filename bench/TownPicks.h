#pragma once
// The area both benchmarks print: the whole town the fixture makes, every
// 小字 of its ten 大字 chosen, in the forms the listings and the documents
// take it.

#include <QVector>

#include "documents/SurveySheetPrint.h"
#include "listings/PrintSelection.h"

namespace bench {

inline const listings::AreaCodes la{1, 1, 1};
inline const documents::AreaCodes da{1, 1, 1};

inline const listings::KoazaPicks& listingPicks() {
    static const listings::KoazaPicks picks = [] {
        listings::KoazaPicks p;
        for (int o = 1; o <= 10; ++o)
            for (int k = 1; k <= 10; ++k) p.append({o, k});
        return p;
    }();
    return picks;
}

inline const QVector<documents::KoazaChoice>& documentPicks() {
    static const QVector<documents::KoazaChoice> picks = [] {
        QVector<documents::KoazaChoice> p;
        for (int o = 1; o <= 10; ++o)
            for (int k = 1; k <= 10; ++k) p.append({o, k});
        return p;
    }();
    return picks;
}

}  // namespace bench
