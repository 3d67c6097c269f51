#include "UDesligamentoRegras.h"

#include "platform/data/DataPacket.h"

namespace vemo::employees {

QStringList fRetiraEmEstabilidade(DataPacket& candidatos)
{
    QStringList nomes;
    const int estabilidade = candidatos.fieldIndex(QStringLiteral("EmEstabilidade"));
    const int nome = candidatos.fieldIndex(QStringLiteral("Nome_Funcionario"));
    if (estabilidade < 0)
        return nomes;
    decltype(candidatos.rows) ficam;
    for (const Row& r : candidatos.rows) {
        if (r.value(estabilidade).toInt() == 1)
            nomes << r.value(nome).toString().trimmed();
        else
            ficam.push_back(r);
    }
    candidatos.rows = std::move(ficam);
    return nomes;
}

QString fMsgEmEstabilidade(const QStringList& nomes)
{
    return QStringLiteral("Funcionários dentro de um período de estabilidade não constam da lista: só podem ser"
                          " demitidos com a autorização para demitir dentro da estabilidade, dada por outro usuário"
                          " na admissão de cada um (aba \"Estabilidade\", \"Autorizar Demissional\").\n\n- ")
        + nomes.join(QStringLiteral("\n- "));
}

QString fTotalFuncionarios(int iTotal)
{
    return QStringLiteral("Total de Funcionários: %1").arg(iTotal, 7, 10, QLatin1Char('0'));
}

bool fDataDesligamentoPermitida(const QDate& dData, const QDate& dServidor)
{
    return dData.isValid() && dData <= dServidor;
}

QString fMsgDataDesligamento()
{
    return QStringLiteral("A data de desligamento não pode ser maior que a data do dia.");
}

FaseDesligamento fFaseDesligamento(bool bSegundaFase, int iSelecionados)
{
    FaseDesligamento f;
    f.listaVisivel = !bSegundaFase;
    f.selecionadosVisivel = bSegundaFase;
    f.linksSelecao = !bSegundaFase;
    f.dataComum = bSegundaFase;
    f.desligarHabilitado = bSegundaFase && iSelecionados > 0;
    f.rotuloFase = bSegundaFase ? QStringLiteral("« Volta para Fase Anterior") : QStringLiteral("Ir para Próxima Fase »");
    return f;
}

DataPacket fLoteDesligamento(const QList<FuncionarioLote>& funcionarios)
{
    DataPacket lote;
    FieldDef funcionario{QStringLiteral("ID_Funcionario"), FieldType::Integer};
    funcionario.required = true;
    lote.fields = {funcionario, FieldDef{QStringLiteral("Dta_Desligamento"), FieldType::Date}};
    for (const FuncionarioLote& f : funcionarios)
        lote.rows.push_back({f.iFuncionario, f.dPropria.isValid() ? QVariant(f.dPropria) : QVariant()});
    return lote;
}

} // namespace vemo::employees
