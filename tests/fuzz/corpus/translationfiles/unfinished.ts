<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
    <context>
        <name>Form3</name>
        <message>
            <source>Opomini č</source>
            <comment>Title</comment>
            <translation>Reminders</translation>
        </message>
        <message>
            <source>Prva
Druga &quot;x&quot; \ </source>
            <comment>lblVec</comment>
            <translation type="unfinished">First</translation>
        </message>
    </context>
</TS>
