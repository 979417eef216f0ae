#pragma once
// A small survey area for the selection panel tests:
//   都道府県 10 群馬県 > 市・郡 1 前橋市 > 町・村 1 中央町, 2 北町; 市・郡 2 高崎市 > 町・村 1 東町
//   中央町: 大字 1 本郷 (小字 1 上, 2 下, 3 without a name),
//           大字 2 新田 (小字 1 前, 2 後, 3 仮: placeholder parcels only),
//           大字 3 空地 (its parcels' 小字 is not in the master)
//   都道府県 20 栃木県: placeholder parcels only.
#include "services/Session.h"

namespace panelfixture {

inline void fill() {
    MainConnection.executeScript(R"SQL(
INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (10,'群馬県'),(20,'栃木県'),(30,'未使用県');
INSERT INTO 市・郡マスタ (TCD,CODE,市・郡名) VALUES (10,1,'前橋市'),(10,2,'高崎市'),(20,1,'宇都宮市');
INSERT INTO 町・村マスタ (TCD,SCD,CODE,町・村名) VALUES (10,1,1,'中央町'),(10,1,2,'北町'),(10,2,1,'東町'),(20,1,1,'西町');
INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES
  (10,1,1,1,'本郷'),(10,1,1,2,'新田'),(10,1,1,3,'空地'),(10,1,2,1,'西'),(10,2,1,1,'南'),(20,1,1,1,'仮町');
INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES
  (10,1,1,1,1,'上'),(10,1,1,1,2,'下'),(10,1,1,1,3,NULL),(10,1,1,2,1,'前'),(10,1,1,2,2,'後'),(10,1,1,2,3,'仮'),
  (10,1,2,1,1,'川'),(10,2,1,1,1,'山'),(20,1,1,1,1,'仮字');
INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番) VALUES
  (10,1,1,1,1,'1'),(10,1,1,1,1,'2'),(10,1,1,1,2,'3'),(10,1,1,1,3,'4'),
  (10,1,1,2,1,'5'),(10,1,1,2,2,'6'),(10,1,1,2,3,'*'),
  (10,1,1,3,9,'7'),
  (10,1,2,1,1,'1'),(10,2,1,1,1,'1'),
  (20,1,1,1,1,'*');
)SQL");
}

inline void setRow(const QString& name, const QVariant& a, const QVariant& b, const QVariant& c) {
    MainConnection.execute("UPDATE 初期設定 SET A=?, B=?, C=? WHERE Name=?", {a, b, c, name});
}

}  // namespace panelfixture
