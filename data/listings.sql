-- Stored queries of the register, owner and rights listings.

-- The owners of the before-survey parcels, each owner code once; placeholder
-- parcels (地番 "*") stand for after-survey parcels and have no owner of
-- their own here.
CREATE VIEW 調査前所有者 AS
SELECT DISTINCT 所有者 FROM 筆属性調査前
WHERE 所有者 IS NOT NULL AND IFNULL(地番, '') <> '*';

-- The owners of the after-survey parcels, each owner code once.
CREATE VIEW 調査後所有者 AS
SELECT DISTINCT 所有者 FROM 筆属性調査後
WHERE 所有者 IS NOT NULL;
