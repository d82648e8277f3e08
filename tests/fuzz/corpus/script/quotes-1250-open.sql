insert into "x'" values ('l''eau');
insert into x values (1, '蚞');
insert into x values (2, 'open