#pragma once
// TFrmCadEnq_Legais: a legal framework (module 109): the issuing body, the
// kind of act, the body's regulation and the kind's reference, with a free
// detail text. Only the maintenance user picks what a framework cites (the
// server holds the same rule); other users change the detail and
// "Desativado". Choosing another body (kind) clears the regulation
// (reference) and lists those of the new one.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBLookupComboBox;
class DBMemo;

class TFrmCadEnq_Legais : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadEnq_Legais(QWidget* parent = nullptr);

    DBLookupComboBox* CmbOrgao;
    DBLookupComboBox* CmbEnquadramento;
    DBLookupComboBox* CmbRegulamentacao;
    DBLookupComboBox* CmbReferencia;
    DBMemo* DBMemoDetalhamento;
    DBCheckBox* DBCkbStatus;
    ClientDataSet* CdsOrgaos;
    ClientDataSet* CdsEnquadramentos;
    ClientDataSet* CdsRegulamentacoes;
    ClientDataSet* CdsReferencias;

    // After a body (kind) was chosen: a different one clears the regulation
    // (reference) and lists those of the new body (kind).
    void pOrgaoEscolhido();
    void pEnquadramentoEscolhido();

protected:
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void FormClose() override;

private:
    DBLookupComboBox* lista(const char* rotulo, const QString& texto, const char* nome, const char* campo, int linha,
                            ClientDataSet*& cds, const char* chave, const char* nomeLista);
    void pCarregaFilhos(ClientDataSet* Cds, const QString& sSQL, const char* sPai);

    QVariant m_orgao;
    QVariant m_enquadramento;
};

} // namespace vemo
