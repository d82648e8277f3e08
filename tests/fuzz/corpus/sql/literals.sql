SELECT 'it''s' "Quoted Name", ROWID FROM DUAL -- comment
/* block */ MINUS SELECT 'x', ROWID FROM DUAL