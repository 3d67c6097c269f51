#include "Usuarios.h"

namespace vemo {

RegraTipoUsuario fRegraTipoUsuario(int iTipo)
{
    RegraTipoUsuario r;
    r.loginObrigatorio = iTipo >= 1 && iTipo <= 3;
    r.loginGerado = iTipo >= 4 && iTipo <= 6;
    r.parceiro = iTipo == 6 ? ParceiroExigido::Contabilidade
                            : (iTipo == 4 || iTipo == 5 ? ParceiroExigido::Credenciado : ParceiroExigido::Nenhum);
    r.cpfObrigatorio = iTipo == 5 || iTipo == 6;
    return r;
}

bool fPodeAlterarPropriaSenha(int iTipo, int iAlt_Senha)
{
    return iTipo == 1 || iAlt_Senha == 0;
}

QString fMsgSenhaIgualProvisoria()
{
    return QStringLiteral("A nova senha deve ser diferente da senha provisória.");
}

QString fSQLEmpresaLogon(const QString& sAlias)
{
    return sAlias + QStringLiteral(".Tipo_Empresa = 0");
}

QString fSQLEmpresaLogonBloqueada(const QString& sAlias)
{
    return QStringLiteral("COALESCE(%1.Status, 0) = 1").arg(sAlias);
}

QString fRotuloParceiro(int iTipo)
{
    return iTipo == 6 ? QStringLiteral("Contabilidade") : QStringLiteral("Credenciado");
}

PaginasUsuario fPaginasUsuario(const EstadoPaginas& e)
{
    PaginasUsuario p;
    p.agenda = !e.inserindo && e.tipo < 4;
    p.comissoes = p.agenda && e.vendedor;
    p.pgtoTecnico = p.agenda && e.tecnico;
    p.pgtoMedico = p.agenda && (e.medico || e.fonoaudiologo);
    p.empresasLogon = e.modo >= 1 && e.tipo != 6;
    p.empresasClientes = (e.modo >= 1 && e.tipo >= 3) || e.medico;
    return p;
}

QList<DiaAtendimento> fSemanaPadrao()
{
    QList<DiaAtendimento> semana;
    for (int dia = 1; dia <= 7; ++dia) {
        DiaAtendimento d;
        d.diaSemana = dia;
        d.atende = dia == 1 || dia == 7 ? 1 : 0;
        semana << d;
    }
    return semana;
}

namespace {

bool horaValida(int hhmm)
{
    return hhmm >= 0 && hhmm / 100 < 24 && hhmm % 100 < 60;
}

} // namespace

QString fConfereHorario(const DiaAtendimento& d)
{
    const struct {
        int valor;
        const char* nome;
    } horas[] = {{d.horaIni, "Horário Inicial"},
                 {d.interIni, "Início de Intervalo"},
                 {d.interFin, "Final de Intervalo"},
                 {d.horaFin, "Horário Final"}};
    for (const auto& h : horas) {
        if (!horaValida(h.valor))
            return QStringLiteral("%1 inválido: informe horas até 23 e minutos até 59.").arg(QString::fromUtf8(h.nome));
    }
    if (d.interIni < d.horaIni || d.interFin < d.interIni || d.horaFin < d.interFin || d.horaFin <= d.horaIni)
        return QStringLiteral("Os horários devem seguir a ordem: Horário Inicial, Início de Intervalo, Final de "
                              "Intervalo e Horário Final.");
    if (d.intervalo <= 0 || !horaValida(d.intervalo))
        return QStringLiteral("Intervalo Entre os Atendimentos inválido: informe um tempo maior que zero, com "
                              "minutos até 59.");
    if (d.maxManha < 0 || d.maxTarde < 0)
        return QStringLiteral("A quantidade máxima de funcionários não pode ser negativa.");
    return {};
}

bool fPodeIncluirEmpresas(int iTipoLinha, int iTipoGravado, bool bTemParceiro, bool bLogon)
{
    if (iTipoLinha != iTipoGravado)
        return false;
    return !bLogon || !(iTipoLinha == 5 || iTipoLinha == 6) || bTemParceiro;
}

QString fConferePgtoTSeg(double dVlr_TSeg, int iQtde_Coberto)
{
    if (dVlr_TSeg > 0 && iQtde_Coberto < 1)
        return QStringLiteral("Obrigatório o preenchimento da quantidade coberto no pacote.");
    return {};
}

} // namespace vemo
