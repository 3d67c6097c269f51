#pragma once
// The providers of an attendance's details (TDMAtendimentos): the guards
// every detail list of the attendance record shares.

#include "server/core/Registry.h"

#include <QStringList>
#include <QVariant>

namespace vemo::server {

class Session;

// What a detail row answers to once its attendance was released: the
// attendance it names, or the attendance that made the medical record it
// names (pRecusaAtendimentoLiberado, pRecusaProntuarioLiberado).
using Trava = void (*)(Session&, const QVariant&);

// A detail of the attendance record: changed under the attendances' edit
// right (module 320) whatever the change (the record's guard), and not once
// the attendance named by sCampo (through trava) was released.
ProviderDef detalheAtendimento(const char* nome, const char* tabela, const QString& statement, QStringList chaves,
                               const char* sCampo = "ID_Atendimento", Trava trava = nullptr);

// A list of a tab with its own resource: besides the edit right of the
// module, each change needs its own right on the resource (the change's own
// operation, or iOperacao for every change when it is 0 or more); then the
// list's own rule, when it has one.
ProviderDef listaComRecurso(const char* nome, const char* tabela, const QString& statement, QStringList chaves,
                            int iRecurso, BeforeUpdateRow regra = {}, int iOperacao = -1);

// The questionnaire rows of a record, a physical examination or an
// audiometry (Q), by the key column sChave (and sChave2), in the
// questionnaire's order, with the group's and the question's texts
// (DscPergGrupo, DscPerAnamnese: kTextosQuestionario, read only).
QString questionario(const char* tabela, const char* chave, const char* chave2 = nullptr);
extern const QStringList kTextosQuestionario;

} // namespace vemo::server
