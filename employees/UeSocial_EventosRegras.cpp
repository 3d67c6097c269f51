#include "UeSocial_EventosRegras.h"

#include <utility>

namespace vemo::employees {

QStringList fItensOperacao()
{
    return {QStringLiteral("Início/Inclusão"), QStringLiteral("Alteração"), QStringLiteral("Término"),
            QStringLiteral("Exclusão (S-3000)")};
}

QStringList fItensStatus()
{
    return {QStringLiteral("Em Andamento"),
            QStringLiteral("Disponível para Envio"),
            QStringLiteral("Gerado XML"),
            QStringLiteral("Reenviar"),
            QStringLiteral("Enviado - Aguardando Retorno"),
            QStringLiteral("Erro no Processamento"),
            QStringLiteral("Processado com Sucesso")};
}

QString fDscOperacao(int itpOperacao)
{
    const QStringList itens = fItensOperacao();
    return itpOperacao >= 1 && itpOperacao <= itens.size() ? itens[itpOperacao - 1] : QString();
}

QString fDscStatus(int iStatus)
{
    const QStringList itens = fItensStatus();
    return iStatus >= 0 && iStatus < itens.size() ? itens[iStatus] : QString();
}

QString fCodEventoTexto(int icodEvento)
{
    return QStringLiteral("S-") + QString::number(icodEvento);
}

EstadoEvento fEstadoEvento(const EventoMostrado& e)
{
    EstadoEvento s;
    s.operacao = !e.existente;
    const bool exclusao = e.tpOperacao == opExclusao;
    if (exclusao) {
        s.retificacao = false;
        s.rotuloRecibo = QStringLiteral("Número Recibo a ser Excluído");
        s.rotuloCampo = QStringLiteral("Recibo Excluído");
    } else {
        s.retificacao = fPodeRetificarEvento(e.status, e.origRegistro, e.codEvento, e.tpOperacao);
        s.rotuloRecibo = QStringLiteral("Número Recibo a ser Retificado");
        s.rotuloCampo = QStringLiteral("Recibo Retificado");
    }
    s.observacao = s.retificacao && e.retificacao;
    // A processed exclusion keeps the receipt it excluded.
    s.recibo = s.observacao || (exclusao && fPodeAlterarReciboEvento(e.status, e.origRegistro, e.codEvento, e.tpOperacao));
    s.cancelado = e.existente && fPodeCancelarEvento(e.status, e.situacao);
    return s;
}

bool fRetornoVermelho(int iStatus, const QString& snrRecibo)
{
    if (iStatus == 3 || iStatus == 5)
        return true;
    if (iStatus == 4)
        return snrRecibo.trimmed().isEmpty();
    return false;
}

QString fCampoXML(DocumentoXML d)
{
    switch (d) {
    case xmlEvento:
        return QStringLiteral("Evento_XML");
    case xmlProtocolo:
        return QStringLiteral("Protocolo_XML");
    case xmlRetorno:
        break;
    }
    return QStringLiteral("Retorno_XML");
}

QString fArquivoXML(DocumentoXML d, int iID_EveSocial)
{
    return fCampoXML(d) + QString::number(iID_EveSocial) + QStringLiteral(".xml");
}

ReciboAnterior::ReciboAnterior(int iID_Anterior, QString sEntregue, std::function<QString(int)> fLe)
    : m_id(iID_Anterior), m_entregue(std::move(sEntregue)), m_le(std::move(fLe))
{
}

std::optional<QString> ReciboAnterior::fRecibo(const QString& sAtual)
{
    if (!sAtual.trimmed().isEmpty() || m_id <= 0)
        return std::nullopt;
    if (m_entregue.isEmpty() && !m_lido && m_le) {
        m_lido = true;
        m_entregue = m_le(m_id);
    }
    if (m_entregue.isEmpty())
        return std::nullopt;
    return m_entregue;
}

} // namespace vemo::employees
