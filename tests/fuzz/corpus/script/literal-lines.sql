insert into x
values (1, 'a
-- b

c;')
;
-- comment
insert into x values (2) -- it's
;
