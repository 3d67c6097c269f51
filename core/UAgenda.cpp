#include "UAgenda.h"

#include "UConversoes.h"

#include "platform/data/Format.h"

#include <QLocale>

namespace vemo {

namespace {

std::function<QDateTime()>& relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

QString data(const QDate& d)
{
    return u'\'' + dateToStr(d) + u'\'';
}

QString hora(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

} // namespace

QDateTime fAgoraLocal()
{
    return relogio() ? relogio()() : QDateTime::currentDateTime();
}

std::function<QDateTime()> pDefineRelogio(std::function<QDateTime()> r)
{
    std::function<QDateTime()> anterior = std::move(relogio());
    relogio() = std::move(r);
    return anterior;
}

QDate fDataLembretes(const std::function<QDate()>& fLeServidor)
{
    return relogio() ? relogio()().date() : fLeServidor();
}

// --- The day list -----------------------------------------------------------------------

QString fCondicaoDataAgenda(const QDate& dDia, const QDate& dTrabalho)
{
    if (dDia > dTrabalho)
        return QStringLiteral("C.Dta_Inicio = ") + data(dDia);
    return QStringLiteral("(C.Dta_Inicio = %1 OR C.Dta_Inicio < %1)").arg(data(dDia));
}

QString fCondicaoCompromissos(int iFiltro, int iID_Usuario, const QDate& dDia, const QDate& dTrabalho)
{
    const QString usuario = QString::number(iID_Usuario);
    const QString datas = fCondicaoDataAgenda(dDia, dTrabalho);
    const QString abertos = QStringLiteral(" AND C.Status < 3");
    switch (iFiltro) {
    case fcDirecionadosAbertos:
    case fcDirecionadosTodos:
        return QStringLiteral("C.ID_Usu_Cad = ") + usuario + QStringLiteral(" AND C.ID_Proprietario <> ") + usuario
               + QStringLiteral(" AND ") + datas + (iFiltro == fcDirecionadosAbertos ? abertos : QString());
    case fcPropriosTodos:
        return QStringLiteral("C.ID_Proprietario = ") + usuario + QStringLiteral(" AND ") + datas;
    default:
        return QStringLiteral("C.ID_Proprietario = ") + usuario + QStringLiteral(" AND ") + datas + abertos;
    }
}

QString fSQLComp_Agendados(const QString& sCondicao)
{
    return QStringLiteral(
               "SELECT C.ID_Compromisso, C.Assunto,"
               " CAST(CASE C.Prioridade WHEN 0 THEN 'Baixa' WHEN 1 THEN 'Normal' ELSE 'Alta' END AS varchar(6))"
               " AS Prioridade, C.Dta_Inicio, C.Hora_Inicio, TC.Descricao AS Dsc_TipoCompromisso,"
               " CAST(CASE WHEN C.ID_Proprietario IS NULL OR C.ID_Proprietario = C.ID_Usu_Cad THEN 'Próprio'"
               " ELSE 'Direcionado' END AS varchar(11)) AS Compromisso"
               " FROM Compromissos C"
               " LEFT JOIN Tipos_Compromisso TC ON TC.ID_TipoCompromisso = C.ID_TipoCompromisso WHERE ")
           + sCondicao + QStringLiteral(" ORDER BY C.Dta_Inicio, C.Hora_Inicio, C.ID_Compromisso");
}

// --- The due reminders ------------------------------------------------------------------

QString fCondicaoLembretes(int iID_Usuario, const QDate& dTrabalho, const QTime& hAgora)
{
    return QStringLiteral("C.ID_Proprietario = %1 AND C.Status < 3 AND ((C.Dta_Lembrete = %2 AND C.Hora_Lembrete <= "
                          "'%3') OR (C.Dta_Lembrete < %2))")
        .arg(QString::number(iID_Usuario), data(dTrabalho), hora(hAgora));
}

QString fSQLLembretes(const QString& sCondicao)
{
    return QStringLiteral("SELECT C.ID_Compromisso, C.Dta_Lembrete, C.Hora_Lembrete, C.Assunto,"
                          " TC.Descricao AS Dsc_TipoCompromisso FROM Compromissos C"
                          " LEFT JOIN Tipos_Compromisso TC ON TC.ID_TipoCompromisso = C.ID_TipoCompromisso WHERE ")
           + sCondicao + QStringLiteral(" ORDER BY C.Dta_Lembrete, C.Hora_Lembrete, C.ID_Compromisso");
}

QString fConcPrevista(const QDate& dLembrete, const QTime& hLembrete, const QDate& dTrabalho, const QTime& hAgora)
{
    const qint64 dias = dLembrete.isValid() ? dLembrete.daysTo(dTrabalho) : 0;
    if (dias != 0)
        return QString::number(dias) + QStringLiteral(" dias atrasado");
    return fDiferencaHoras(timeToStr(hLembrete.isValid() ? hLembrete : QTime(0, 0)), timeToStr(hAgora))
           + QStringLiteral(" horas atrasado");
}

QString fCaptionLembretes(int iQtde)
{
    return QStringLiteral("Vemo® q5 - Lembrete - %1 Compromissos").arg(iQtde);
}

QString fHorarioLembrete(const QDate& dLembrete, const QString& sHora)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("Horário de Inicio : ")
           + br.toString(dLembrete, QStringLiteral("d dddd 'de' MMMM 'de' yyyy")) + QStringLiteral(" as ") + sHora
           + QStringLiteral("hs");
}

// --- Postponing ----------------------------------------------------------------------------

namespace {

enum class Unidade { Minutos, Horas, Dias, Meses };
struct ItemAdiar {
    const char* texto;
    Unidade unidade;
    int qtde;
};

const ItemAdiar kItensAdiar[] = {
    {"5 minutos", Unidade::Minutos, 5},  {"10 minutos", Unidade::Minutos, 10}, {"15 minutos", Unidade::Minutos, 15},
    {"30 minutos", Unidade::Minutos, 30}, {"1 hora", Unidade::Horas, 1},       {"2 horas", Unidade::Horas, 2},
    {"4 horas", Unidade::Horas, 4},       {"8 horas", Unidade::Horas, 8},      {"12 horas", Unidade::Horas, 12},
    {"1 dia", Unidade::Dias, 1},          {"2 dias", Unidade::Dias, 2},        {"3 dias", Unidade::Dias, 3},
    {"4 dias", Unidade::Dias, 4},         {"1 semana", Unidade::Dias, 7},      {"2 semanas ", Unidade::Dias, 14},
    {"1 mês", Unidade::Meses, 1},
};

} // namespace

const QStringList& fItensAdiar()
{
    static const QStringList itens = [] {
        QStringList l;
        for (const ItemAdiar& i : kItensAdiar)
            l << QString::fromUtf8(i.texto);
        return l;
    }();
    return itens;
}

Adiamento fAdiamento(int iItem, const QDateTime& dAgora, const QDate& dHoje, const QString& sHora)
{
    const ItemAdiar& item = kItensAdiar[qBound(0, iItem, int(std::size(kItensAdiar)) - 1)];
    switch (item.unidade) {
    case Unidade::Minutos:
    case Unidade::Horas: {
        const QDateTime novo = dAgora.addSecs(qint64(item.qtde) * (item.unidade == Unidade::Horas ? 3600 : 60));
        return {novo.date(), hora(novo.time())};
    }
    case Unidade::Dias:
        return {dAgora.date().addDays(item.qtde), sHora};
    case Unidade::Meses:
        return {dHoje.addMonths(item.qtde), sHora};
    }
    return {};
}

// --- The appointment window -----------------------------------------------------------------

ListaStatus fListaStatus(bool bGravado, int iStatus)
{
    ListaStatus l;
    l.itens = {QStringLiteral("Não Iniciado"), QStringLiteral("Em Andamento"), QStringLiteral("Aguardando"),
               QStringLiteral("Concluído")};
    if (bGravado && iStatus > 0) {
        l.itens.removeFirst();
        l.removidos = 1;
    }
    return l;
}

ListaPercentual fListaPercentual(double dConcluido)
{
    ListaPercentual l;
    for (int p = 0; p <= 100; p += 20)
        l.itens << QString::number(p) + u'%';
    if (dConcluido > 0) {
        while (l.limite < dConcluido && l.itens.size() > 1) {
            l.itens.removeFirst();
            l.limite += 20;
        }
        l.limite = dConcluido;
    }
    return l;
}

PropostaLembrete fPropostaLembrete(const QDate& dInicio, const QTime& hInicio, int iMinutosAntes)
{
    const QDateTime inicio(dInicio, hInicio.isValid() ? hInicio : QTime(0, 0));
    const QDateTime lembrete = inicio.addSecs(-qint64(iMinutosAntes) * 60);
    return {lembrete.date(), lembrete.time()};
}

QString fTempoEstimado(const QDate& dIniPlanej, const QTime& hIniPlanej, const QDate& dFinPlanej,
                       const QTime& hFinPlanej, const QDateTime& dAgora)
{
    if (dIniPlanej.isNull() && hIniPlanej.isNull())
        return {};
    if (dFinPlanej.isNull() && hFinPlanej.isNull())
        return fTempoDecorrido(dIniPlanej, dAgora.date(), hIniPlanej, dAgora.time());
    return fTempoDecorrido(dIniPlanej, dFinPlanej, hIniPlanej, hFinPlanej);
}

} // namespace vemo
