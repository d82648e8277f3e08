#pragma once

class TOracleSession;

// The template administration window over SORVI, created when missing, shown modally.
void TemplateAdministration(TOracleSession* session);
