#pragma once
// Rules of the users' register shared by the program (the users form) and
// VemoServer (which checks what the form's providers write): what each user
// type asks for, the doctor's default week and the check of a schedule's
// times.
//
// User types (Pessoas.Usuario): 1 supervisor, 2 normal, 3 client-company
// account, 4 accredited without login, 5 accredited with login, 6 accountant.

#include <QList>
#include <QString>

namespace vemo {

// What a user type asks of the register.
enum class ParceiroExigido { Nenhum, Credenciado, Contabilidade };
struct RegraTipoUsuario {
    bool loginObrigatorio = false; // login and password typed on the form (1 to 3)
    ParceiroExigido parceiro = ParceiroExigido::Nenhum; // 4, 5: accredited; 6: accountant
    bool cpfObrigatorio = false;   // 5 and 6
    bool loginGerado = false;      // 4 to 6: the register makes the login
};
RegraTipoUsuario fRegraTipoUsuario(int iTipo);

// The longest password the system takes (the login window's box, the users
// form's boxes, the installer and the server's rule): the hash takes any
// length, this bounds what a box accepts.
constexpr int kMaxSenha = 64;

// Whether a user changes his own password: a supervisor always, any other
// user while "Não pode Alterar a Senha" is unticked (Usu_Cfg.Alt_Senha 0).
// A password someone else gives a user is for one use exactly when the user
// may change it: he must change it at his next login (Deve_AltSenha 0);
// otherwise it is his password until someone gives another.
bool fPodeAlterarPropriaSenha(int iTipo, int iAlt_Senha);

// The refusal of a new password equal to the one-time password it replaces
// (the forced change of the first login): it would stay in force.
QString fMsgSenhaIgualProvisoria();

// The provider companies a user logs in to and reaches (Usu_Empresas): his
// rows of kind 0 (Tipo_Empresa; kind 1 rows are the client companies he may
// reach, which open no login); such a row refuses the login and every command
// for the company while it is blocked (Status 1; no other value blocks). The
// SQL conditions on the table under the alias sAlias; the login window and
// the server's check of every command read the same rule.
QString fSQLEmpresaLogon(const QString& sAlias);
QString fSQLEmpresaLogonBloqueada(const QString& sAlias);

// The caption of the partner edit: "Contabilidade" for type 6, else "Credenciado".
QString fRotuloParceiro(int iTipo);

// The pages of the register a user shows.
struct PaginasUsuario {
    bool agenda = false;         // "Agenda e Compromissos"
    bool comissoes = false;      // "Comissões e Metas"
    bool pgtoTecnico = false;    // "Pagamento Área Técnica"
    bool pgtoMedico = false;     // "Pagamento do Médico"
    bool empresasLogon = false;  // "Empresas logon"
    bool empresasClientes = false; // "Acesso Empresas Clientes"
};
struct EstadoPaginas {
    int tipo = 2;
    int modo = 1;             // the form's mode: 0 new person, 2 person made a user, 1 editing
    bool inserindo = false;   // the user row is a new row not yet saved
    bool vendedor = false;    // "Vendedor" ticked
    bool medico = false;      // "Médico" enabled and ticked
    bool fonoaudiologo = false;
    bool tecnico = false;     // any of the technical-staff professions ticked
};
PaginasUsuario fPaginasUsuario(const EstadoPaginas& e);

// One day of a doctor's week (Usu_MedHorario); times are hours * 100 + minutes.
struct DiaAtendimento {
    int diaSemana = 1; // 1 Sunday ... 7 Saturday
    int atende = 0;    // 0 attends, 1 does not
    int horaIni = 800;
    int interIni = 1200;
    int interFin = 1300;
    int horaFin = 1800;
    int intervalo = 10;
    int maxManha = 35;
    int maxTarde = 35;
};
// The week a new logon company of a doctor starts with: Sunday and Saturday
// off, the other days 08:00 to 18:00 with the interval 12:00 to 13:00, ten
// minutes between appointments and 35 employees per half day.
QList<DiaAtendimento> fSemanaPadrao();

// Empty when the day's times are sound; else the message that says what is
// wrong: each time a valid time of day (minutes below 60, hours below 24),
// the day starting before its interval, the interval not ending before it
// starts and ending before the day does, and a positive spacing with minutes
// below 60.
QString fConfereHorario(const DiaAtendimento& d);

// Whether companies can be added to a user now: the type on the user row
// must be the saved one (a changed, unsaved type blocks it), and on the page
// "Empresas logon" (bLogon) users of types 5 and 6 need a partner.
bool fPodeIncluirEmpresas(int iTipoLinha, int iTipoGravado, bool bTemParceiro, bool bLogon);

// A row of the technical staff's pay table (Usu_PgtoTSeg): a service paid at
// a value above zero needs the quantity of services its package covers (at
// least 1). Empty when the row is sound, else the message.
QString fConferePgtoTSeg(double dVlr_TSeg, int iQtde_Coberto);

} // namespace vemo
