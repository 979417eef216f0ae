-- Delivered database of Kolvane.
-- Built once into a new, empty kolvane.db. The start-up adds what is missing
-- on every start: the table その他権利調査前, the later columns of four print
-- work tables, the settings rows "土地所有者別" and "その他の権利" and the
-- indexes of the per-row look-ups that older files lack.
-- Text columns hold text even where the values look like numbers (地番, 地積,
-- 地目 codes), so that "01" stays "01" and "10" sorts as text where asked to.

------------------------------------------------------------------------------
-- Address masters. New rows are stored with an empty CODE that the user types
-- in afterwards, and the editors check uniqueness themselves, so the keys are
-- plain indexes.
------------------------------------------------------------------------------

CREATE TABLE 都道府県マスタ (
    CODE       INTEGER,
    都道府県名 TEXT
);
CREATE INDEX 都道府県マスタ_key ON 都道府県マスタ (CODE);

CREATE TABLE 市・郡マスタ (
    TCD      INTEGER,
    CODE     INTEGER,
    市・郡名 TEXT
);
CREATE INDEX 市・郡マスタ_key ON 市・郡マスタ (TCD, CODE);

CREATE TABLE 町・村マスタ (
    TCD      INTEGER,
    SCD      INTEGER,
    CODE     INTEGER,
    町・村名 TEXT
);
CREATE INDEX 町・村マスタ_key ON 町・村マスタ (TCD, SCD, CODE);

CREATE TABLE 大字マスタ (
    TCD    INTEGER,
    SCD    INTEGER,
    CCD    INTEGER,
    CODE   INTEGER,
    大字名 TEXT
);
CREATE INDEX 大字マスタ_key ON 大字マスタ (TCD, SCD, CCD, CODE);

CREATE TABLE 小字マスタ (
    TCD    INTEGER,
    SCD    INTEGER,
    CCD    INTEGER,
    OCD    INTEGER,
    CODE   INTEGER,
    小字名 TEXT
);
CREATE INDEX 小字マスタ_key ON 小字マスタ (TCD, SCD, CCD, OCD, CODE);

------------------------------------------------------------------------------
-- Flat masters.
------------------------------------------------------------------------------

-- CODE is a two-digit text ("01"); Nm is the display order of the editor.
CREATE TABLE 地目マスタ (
    CODE   TEXT,
    地目名 TEXT,
    Nm     INTEGER
);
CREATE INDEX 地目マスタ_key ON 地目マスタ (CODE);

CREATE TABLE 所有形態マスタ (
    CODE     INTEGER,
    所有形態 TEXT
);
CREATE INDEX 所有形態マスタ_key ON 所有形態マスタ (CODE);

CREATE TABLE 変更理由マスタ (
    CODE     INTEGER,
    変更理由 TEXT
);
CREATE INDEX 変更理由マスタ_key ON 変更理由マスタ (CODE);

-- 郵便番号, 生年月日 and TEL are shown and printed exactly as typed.
CREATE TABLE 所有者マスタ (
    CODE     INTEGER,
    名前     TEXT,
    カナ     TEXT,
    郵便番号 TEXT,
    住所     TEXT,
    性別     INTEGER,
    生年月日 TEXT,
    TEL      TEXT
);
CREATE INDEX 所有者マスタ_key ON 所有者マスタ (CODE);

CREATE TABLE 性別 (
    CODE INTEGER,
    性別 TEXT
);
CREATE INDEX 性別_key ON 性別 (CODE);
INSERT INTO 性別 (CODE, 性別) VALUES (1, '男');
INSERT INTO 性別 (CODE, 性別) VALUES (2, '女');

------------------------------------------------------------------------------
-- Parcels before and after the survey.
------------------------------------------------------------------------------

CREATE TABLE 筆属性調査前 (
    CODE     INTEGER PRIMARY KEY AUTOINCREMENT,
    都道府県 INTEGER,
    市・郡   INTEGER,
    町・村   INTEGER,
    大字     INTEGER,
    小字     INTEGER,
    地番     TEXT,
    地目     TEXT,
    地積     TEXT,
    所有者   INTEGER,
    所有形態 INTEGER,
    予備１   TEXT,
    予備２   TEXT
);
-- The prints join the chosen parcels back on all six columns, 地番 included.
CREATE INDEX 筆属性調査前_lot ON 筆属性調査前 (都道府県, 市・郡, 町・村, 大字, 小字, 地番);

-- Working copy of the before-survey editor. The column order matters: every
-- code column stands right before its name column, and 予備１/予備２ are the
-- columns 15 and 16 counted from 0. CODE keeps the copied parcel's key and
-- gives added rows a fresh one.
CREATE TABLE 筆属性Tmp前 (
    CODE       INTEGER PRIMARY KEY AUTOINCREMENT,
    都道府県   INTEGER,
    市・郡     INTEGER,
    町・村     INTEGER,
    大字       INTEGER,
    小字       INTEGER,
    小字名     TEXT,
    地番       TEXT,
    地目       TEXT,
    地目名     TEXT,
    地積       TEXT,
    所有者     INTEGER,
    所有者名   TEXT,
    所有形態   INTEGER,
    所有形態名 TEXT,
    予備１     TEXT,
    予備２     TEXT
);

-- CODE is the before-survey parcel it derives from; CODE2 order is the
-- order in which the siblings were created.
CREATE TABLE 筆属性調査後 (
    CODE     INTEGER,
    CODE2    INTEGER PRIMARY KEY AUTOINCREMENT,
    都道府県 INTEGER,
    市・郡   INTEGER,
    町・村   INTEGER,
    大字     INTEGER,
    小字     INTEGER,
    地番     TEXT,
    地目     TEXT,
    地積     TEXT,
    所有者   INTEGER,
    所有形態 INTEGER,
    予備１   TEXT,
    予備２   TEXT,
    後筆数   INTEGER,
    変更理由 INTEGER,
    原因     TEXT,
    地図番号 TEXT
);
CREATE INDEX 筆属性調査後_parcel ON 筆属性調査後 (CODE);

------------------------------------------------------------------------------
-- Co-owners. Rows start without a 共有者CD and are filled or removed by the
-- co-owner editor, so nothing here is unique.
------------------------------------------------------------------------------

CREATE TABLE 共有者調査前 (
    CODE     INTEGER,
    共有者CD INTEGER,
    共有者名 TEXT,
    持分分子 INTEGER,
    持分分母 INTEGER,
    備考     TEXT
);
CREATE INDEX 共有者調査前_parcel ON 共有者調査前 (CODE);

-- CODE is the after-survey parcel's CODE2.
CREATE TABLE 共有者調査後 (
    CODE     INTEGER,
    共有者CD INTEGER,
    共有者名 TEXT,
    持分分子 INTEGER,
    持分分母 INTEGER,
    備考     TEXT
);
CREATE INDEX 共有者調査後_parcel ON 共有者調査後 (CODE);

------------------------------------------------------------------------------
-- Remembered selections, one row per window or group of windows.
-- A to E: codes of the chosen 都道府県 .. 小字, -1 for none.
------------------------------------------------------------------------------

CREATE TABLE 初期設定 (
    Name TEXT,
    A    INTEGER DEFAULT -1,
    B    INTEGER DEFAULT -1,
    C    INTEGER DEFAULT -1,
    D    INTEGER DEFAULT -1,
    E    INTEGER DEFAULT -1,
    F    TEXT,
    G    TEXT
);
CREATE UNIQUE INDEX 初期設定_name ON 初期設定 (Name);

INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('市・郡マスタ',   -1, -1, -1, -1, -1, NULL, NULL);
INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('町・村マスタ',   -1, -1, -1, -1, -1, NULL, NULL);
INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('大字マスタ',     -1, -1, -1, -1, -1, NULL, NULL);
INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('小字マスタ',     -1, -1, -1, -1, -1, NULL, NULL);
INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('調査前筆属性',   -1, -1, -1, -1, -1, NULL, NULL);
INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('調査後筆属性',   -1, -1, -1, -1, -1, NULL, NULL);
INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('一筆地調査票札', -1, -1, -1, -1, -1, NULL, NULL);
INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('地籍簿',         -1, -1, -1, -1, -1, NULL, NULL);
INSERT INTO 初期設定 (Name, A, B, C, D, E, F, G) VALUES ('現地立会',       -1, -1, -1, -1, -1, NULL, NULL);

------------------------------------------------------------------------------
-- Parcels chosen for the current print, joined back to 筆属性調査前 on all
-- six columns.
------------------------------------------------------------------------------

CREATE TABLE 印刷選択List (
    都道府県 INTEGER,
    市・郡   INTEGER,
    町・村   INTEGER,
    大字     INTEGER,
    小字     INTEGER,
    地番     TEXT
);
CREATE INDEX 印刷選択List_parcel ON 印刷選択List (都道府県, 市・郡, 町・村, 大字, 小字, 地番);

------------------------------------------------------------------------------
-- One-row tables of the covers and of the witness letter. The windows create
-- their row when the table is empty. The cover windows reach the text
-- columns by position, so their order must not change.
------------------------------------------------------------------------------

CREATE TABLE 地籍調査票綴 (
    都道府県 INTEGER,
    市・郡   INTEGER,
    町・村   INTEGER,
    大字     INTEGER,
    小字     INTEGER,
    A  TEXT, B  TEXT, C  TEXT, D  TEXT, E  TEXT, F  TEXT, G  TEXT, H  TEXT,
    I  TEXT, J  TEXT, K  TEXT, L  TEXT, M  TEXT, N  TEXT, O  TEXT, P  TEXT,
    Q  TEXT, R  TEXT, S  TEXT, T  TEXT, U  TEXT, V  TEXT, W  TEXT, X  TEXT,
    Y  TEXT, Z  TEXT,
    AA TEXT, BB TEXT, CC TEXT, DD TEXT, EE TEXT, FF TEXT, GG TEXT, HH TEXT,
    II TEXT, JJ TEXT, KK TEXT
);

CREATE TABLE 地籍簿表紙 (
    都道府県 INTEGER,
    市・郡   INTEGER,
    町・村   INTEGER,
    大字     INTEGER,
    A TEXT, B TEXT, C TEXT, D TEXT, E TEXT, F TEXT, G TEXT, H TEXT,
    I TEXT, J TEXT, K TEXT, L TEXT, M TEXT, N TEXT, O TEXT
);

CREATE TABLE 現地立会依頼書 (
    人CD       INTEGER,
    住所       TEXT,
    氏名       TEXT,
    依頼人     TEXT,
    実施主体   TEXT,
    実施機関   TEXT,
    定形文番号 INTEGER
);

-- Stock-phrase sets of the witness letter. Sets are never deleted and new
-- ones are only made by saving a shown set under a new name, so one set
-- ships with the database.
CREATE TABLE 現地立会依頼書定形文 (
    Ano    INTEGER PRIMARY KEY AUTOINCREMENT,
    名称   TEXT,
    定形文 TEXT,
    "1A"   TEXT,
    "1B"   TEXT,
    "1C"   TEXT,
    "1D"   TEXT,
    "2A"   TEXT
);
INSERT INTO 現地立会依頼書定形文 (Ano, 名称, 定形文, "1A", "1B", "1C", "1D", "2A") VALUES (
    1,
    '標準',
    '拝啓　時下ますますご清栄のこととお喜び申し上げます。
　さて、国土調査法に基づく地籍調査事業により、下記の土地について一筆地調査を実施いたします。
　つきましては、土地の境界を確認するため、現地での立会いをお願いいたします。
　ご多忙のところ誠に恐縮ですが、ご協力くださいますようお願い申し上げます。
敬具',
    '本通知書',
    '印鑑（認印）',
    '',
    '',
    '対象土地の現地'
);

------------------------------------------------------------------------------
-- Print work tables: emptied and refilled by the print that uses them.
------------------------------------------------------------------------------

-- Survey sheet, on-site and owner's-wish variants. The co-owner, share and
-- other-rights columns are added at start-up.
CREATE TABLE 印刷用地籍調査票 (
    所在地前 TEXT,
    地目前   TEXT,
    地積前   TEXT,
    住所前   TEXT,
    名前前   TEXT,
    所在地後 TEXT,
    地目後   TEXT,
    地積後   TEXT,
    住所後   TEXT,
    名前後   TEXT
);

-- Survey sheet, data-output variant; the same holds for its added columns.
CREATE TABLE 印刷用地籍調査票2 (
    所在地前 TEXT,
    地目前   TEXT,
    地積前   TEXT,
    住所前   TEXT,
    名前前   TEXT,
    所在地後 TEXT,
    地目後   TEXT,
    地積後   TEXT,
    住所後   TEXT,
    名前後   TEXT
);

-- Parcel survey signs, two per row: left sign in the columns ending in 1,
-- right sign in those ending in 2.
CREATE TABLE 印刷用一筆地調査標札 (
    字1     TEXT,
    地番1   TEXT,
    地目1   TEXT,
    地積i1  TEXT,
    地積s1  TEXT,
    住所1   TEXT,
    名前1   TEXT,
    字2     TEXT,
    地番2   TEXT,
    地目2   TEXT,
    地積i2  TEXT,
    地積s2  TEXT,
    住所2   TEXT,
    名前2   TEXT
);

CREATE TABLE 印刷用共有者氏名表 (
    住所2 TEXT,
    地番1 TEXT,
    住所1 TEXT,
    名称1 TEXT,
    持分1 TEXT,
    備考1 TEXT
);

-- Per-landowner statement. CODE is the owner's code; 所在後 carries the
-- parcel code as text during the fill. 所有権前, 共有者前, Grp用 and 原因 are
-- added at start-up.
CREATE TABLE 印刷用所有者別調書 (
    CODE    INTEGER,
    住所    TEXT,
    名前    TEXT,
    所在前  TEXT,
    地番前  TEXT,
    地目前  TEXT,
    地積前i TEXT,
    地積前s TEXT,
    所在後  TEXT,
    地番後  TEXT,
    地目後  TEXT,
    地積後i TEXT,
    地積後s TEXT
);

-- Draft register in 字 order.
CREATE TABLE 印刷用地籍簿 (
    小字前   TEXT,
    地番前   TEXT,
    地目前   TEXT,
    地積前i  TEXT,
    地積前s  TEXT,
    住所前   TEXT,
    名前前   TEXT,
    小字後   TEXT,
    地番後   TEXT,
    地目後   TEXT,
    地積後i  TEXT,
    地積後s  TEXT,
    住所後   TEXT,
    名前後   TEXT,
    原因     TEXT,
    地図番号 TEXT
);

-- Draft register grouped by reason of change; 変更理由 is the printed
-- group heading.
CREATE TABLE 印刷用地籍簿2 (
    小字前   TEXT,
    地番前   TEXT,
    地目前   TEXT,
    地積前i  TEXT,
    地積前s  TEXT,
    住所前   TEXT,
    名前前   TEXT,
    小字後   TEXT,
    地番後   TEXT,
    地目後   TEXT,
    地積後i  TEXT,
    地積後s  TEXT,
    住所後   TEXT,
    名前後   TEXT,
    原因     TEXT,
    地図番号 TEXT,
    変更理由 TEXT
);

CREATE TABLE 印刷用土地所有者現住所録 (
    番号     INTEGER,
    名前     TEXT,
    郵便番号 TEXT,
    住所     TEXT,
    性別     TEXT,
    生年月日 TEXT,
    TEL      TEXT,
    摘要     TEXT,
    備考     TEXT
);

-- Witness letters, one row per letter page. 所有者住所, 土地CODE and
-- 所有者氏名 are added at start-up.
CREATE TABLE 現地立会地番List (
    CODE           INTEGER,
    対象土地の所在 TEXT,
    地番           TEXT,
    登記名義人     TEXT,
    備考           TEXT
);
